#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the Debian packages that building and testing Quillmar needs. Safe to run again.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    # quillmar-cli: argument parsing and --json output (both header-only).
    libcli11-dev nlohmann-json3-dev
    # quillmar-cli: the running program's D-Bus service, reached with sd-bus.
    libsystemd-dev
    clang libclang-rt-dev
    qt6-base-dev xvfb xauth trayer x11-utils fonts-dejavu-core fonts-wqy-microhei
    # Qt's own texts (Yes/No, OK/Cancel, the file and colour dialogs) in Chinese.
    qt6-translations-l10n
    # udev's monitor tells the program of keyboards coming and going.
    libudev-dev
    # The focused application on X11 (_NET_ACTIVE_WINDOW), read over Qt's own X connection.
    libxcb1-dev
    # Wayland: the compositor of the process tests, Qt's Wayland plugin, a session bus, and
    # xdotool to drive the pointer of a nested compositor.
    weston qt6-wayland dbus-daemon xdotool
    # Install and package checks: the Debian package's dependencies (dpkg-shlibdeps, file),
    # desktop entry and AppStream validators, man page formatting.
    dpkg-dev file desktop-file-utils appstream man-db
    # Licence checks: REUSE's linter over the sources, Debian's lintian over the package, and git,
    # through which scripts/spdx-headers.py lists the files of the repository.
    reuse lintian git
    # The accessibility test: the AT-SPI bus and its Python bindings.
    dbus dbus-x11 at-spi2-core python3-pyatspi gir1.2-atspi-2.0
    # The application-profiles test: a window manager that names the active window (EWMH) and
    # two X applications to focus.
    openbox x11-apps
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ "${#missing[@]}" -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${packages[@]}"
else
    echo "setup: every package is already installed"
fi
