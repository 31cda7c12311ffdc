#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs a configured and built tree with `cmake --install` into a temporary prefix and checks
# what a user gets: every file of the install layout, the desktop entries, the AppStream file and
# the man pages validate, the man pages name every option the programs accept, and the installed
# programs find their data folder from the prefix (quillmar-cli reads the prefix's language file,
# quillmar shows its skinned window on the offscreen platform and ends with /Kill).
#
# Usage: scripts/check_install.sh BUILD_DIR
set -euo pipefail
build=$(realpath "${1:?usage: $0 BUILD_DIR}")
app_id=example.quillmar.Quillmar

work=$(mktemp -d)
app_pid=
cleanup() {
    if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "check-install: FAIL: $*" >&2
    failures=$((failures + 1))
}
pass() { echo "check-install: ok: $*"; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
echo "check-install: installed $(find "$prefix" -type f | wc -l) files into $prefix"

# 1. The install layout.
expect_file() {  # expect_file PATH [executable]
    local path=$prefix/$1
    if [ ! -f "$path" ] || [ ! -s "$path" ]; then
        fail "missing or empty: $1"
    elif [ "${2:-}" = executable ] && [ ! -x "$path" ]; then
        fail "not executable: $1"
    fi
}
expect_file bin/quillmar executable
expect_file bin/quillmar-cli executable
for f in Skins/Main.ini Skins/main_back.jpg Skins/main_mask.bmp Skins/Composite.ini \
    Skins/Profile.ini Skins/UpdateDlg.ini Lang0409.ini Lang040E.ini Help/index.html \
    Icons/128.png Icons/141.png Icons/142.png; do
    expect_file "share/quillmar/$f"
done
[ -d "$prefix/share/quillmar/Package" ] || fail "missing folder: share/quillmar/Package"
expect_file "share/applications/quillmar.desktop"
expect_file "share/metainfo/$app_id.metainfo.xml"
expect_file "share/dbus-1/interfaces/$app_id.Keyboard1.xml"
expect_file etc/xdg/autostart/quillmar-autostart.desktop
expect_file lib/udev/rules.d/70-quillmar.rules
expect_file share/man/man1/quillmar.1.gz
expect_file share/man/man1/quillmar-cli.1.gz
expect_file share/doc/quillmar/copyright
expect_file share/doc/quillmar/changelog.gz
for size in 16 22 24 32 48 64 128 256; do
    icon=share/icons/hicolor/${size}x${size}/apps/quillmar.png
    expect_file "$icon"
    if [ -f "$prefix/$icon" ] && ! file "$prefix/$icon" | grep -q "PNG image data, $size x $size"; then
        fail "$icon is not a ${size}x${size} PNG: $(file -b "$prefix/$icon")"
    fi
done
pass "install layout"

# 2. Desktop entries, AppStream data, udev rule, man pages.
autostart=$prefix/etc/xdg/autostart/quillmar-autostart.desktop
grep -qx 'Exec=quillmar /Start' "$autostart" || fail "the autostart entry does not run 'quillmar /Start'"
grep -qx 'Exec=quillmar' "$prefix/share/applications/quillmar.desktop" ||
    fail "the menu entry does not run quillmar"
if desktop-file-validate "$prefix/share/applications/quillmar.desktop" "$autostart"; then
    pass "desktop-file-validate"
else
    fail "desktop-file-validate"
fi
if appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"; then
    pass "appstreamcli validate"
else
    fail "appstreamcli validate"
fi
# The metainfo file, the desktop entry it launches and its icon, seen together.
if appstreamcli validate-tree --no-net "$prefix"; then
    pass "appstreamcli validate-tree"
else
    fail "appstreamcli validate-tree"
fi
for id in 0c45:7903 320f:505b; do
    grep -q "ATTRS{idVendor}==\"${id%:*}\", ATTRS{idProduct}==\"${id#*:}\", TAG+=\"uaccess\"" \
        "$prefix/lib/udev/rules.d/70-quillmar.rules" || fail "the udev rule does not tag $id"
done

render_man() {  # plain text of a man page, with ASCII hyphens
    LC_ALL=C MANWIDTH=250 man --warnings -l "$1" 2>"$work/man-warnings" | col -b
    if [ -s "$work/man-warnings" ]; then
        fail "$(basename "$1") has formatting warnings: $(cat "$work/man-warnings")"
    fi
}
render_man "$prefix/share/man/man1/quillmar.1.gz" >"$work/quillmar.txt"
render_man "$prefix/share/man/man1/quillmar-cli.1.gz" >"$work/quillmar-cli.txt"
# Every option of the help texts appears in the man page.
cli=$prefix/bin/quillmar-cli
commands=$("$cli" --help | awk '/^Commands:/ {on = 1; next} on && NF == 0 {on = 0} on {print $1}')
[ -n "$commands" ] || fail "quillmar-cli --help lists no commands"
"$cli" --help >"$work/cli-help.txt" 2>&1
for command in $commands; do
    grep -qw -- "$command" "$work/quillmar-cli.txt" || fail "quillmar-cli.1 does not describe '$command'"
    "$cli" "$command" --help >>"$work/cli-help.txt" 2>&1 || fail "quillmar-cli $command --help failed"
done
for option in $(grep -oE -- '--[a-z][a-z-]*' "$work/cli-help.txt" | sort -u); do
    grep -qF -- "$option" "$work/quillmar-cli.txt" || fail "quillmar-cli.1 does not mention $option"
done
for option in --help --version --simulate /Start /Kill; do
    grep -qF -- "$option" "$work/quillmar.txt" || fail "quillmar.1 does not mention $option"
done
pass "man pages"

# 3. The installed programs run from the prefix. A private home, and a mark in the prefix's
# English language file shows that the data folder is the prefix's own.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_RUNTIME_DIR=$work/run LC_ALL=C.UTF-8
unset QUILLMAR_DATA_DIR
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

if (cd "$work" && "$cli" --simulate demo) >"$work/demo.txt" 2>&1 &&
    grep -q "Active profile: 0" "$work/demo.txt"; then
    pass "quillmar-cli --simulate demo from the prefix"
else
    fail "quillmar-cli --simulate demo from the prefix: $(cat "$work/demo.txt")"
fi
sed -i 's/^MAIN_PROMPT_INPORT=.*/MAIN_PROMPT_INPORT=Installed prefix text: nothing restored./' \
    "$prefix/share/quillmar/Lang0409.ini"
head -c 100 /dev/zero >"$work/not-a-profile.fwc"
set +e
(cd "$work" && "$cli" --simulate --lang en restore not-a-profile.fwc) >"$work/check.txt" 2>&1
status=$?
set -e
if [ "$status" -eq 1 ] && grep -q "Installed prefix text: nothing restored." "$work/check.txt"; then
    pass "quillmar-cli reads the language file of the prefix"
else
    fail "quillmar-cli did not take its texts from the prefix (exit $status): $(cat "$work/check.txt")"
fi

app=$prefix/bin/quillmar
QT_QPA_PLATFORM=offscreen QUILLMAR_UI_TRACE=1 QUILLMAR_NAMED_EVENTS=0 QUILLMAR_SESSION_WATCH=0 \
    "$app" --simulate 2>"$work/app-trace" &
app_pid=$!
wait_for_trace() {  # wait_for_trace LINE: true once the trace holds LINE, false after 60 s
    local deadline=$((SECONDS + 60))
    until grep -q "$1" "$work/app-trace"; do
        if ((SECONDS > deadline)) || ! kill -0 "$app_pid" 2>/dev/null; then return 1; fi
        sleep 0.05
    done
}
if wait_for_trace "window shown"; then
    QT_QPA_PLATFORM=offscreen "$app" /Kill
    status=0
    wait "$app_pid" || status=$?
    app_pid=
    if [ "$status" -eq 0 ] && grep -q shutdown "$work/app-trace"; then
        pass "quillmar --simulate showed its window from the prefix and ended with /Kill"
    else
        fail "quillmar ended with status $status after /Kill: $(cat "$work/app-trace")"
    fi
else
    fail "quillmar did not show its window from the prefix: $(cat "$work/app-trace")"
fi

if [ "$failures" -ne 0 ]; then
    echo "check-install: $failures check(s) failed" >&2
    exit 1
fi
echo "check-install: pass"
