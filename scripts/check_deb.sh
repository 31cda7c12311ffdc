#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks the Debian package: its file list (dpkg-deb -c) holds the install layout and nothing
# outside /usr and /etc/xdg/autostart, its control fields (dpkg-deb -I) name the libraries the
# programs link (found by dpkg-shlibdeps), and its maintainer scripts and conffiles are there.
# It carries its copyright file and a changelog whose latest entry is the package's version, and
# lintian finds no error in it (its report is printed; warnings do not fail the check).
#
# With --install (as root) it then installs the package with dpkg on this system, runs both
# installed programs, and removes and purges it again, checking that nothing is left behind.
# The udev reload of the maintainer scripts must not fail where udev is not running.
#
# Usage: scripts/check_deb.sh [--install] PACKAGE.deb
set -euo pipefail
install_test=false
if [ "${1:-}" = "--install" ]; then
    install_test=true
    shift
fi
deb=$(realpath "${1:?usage: $0 [--install] PACKAGE.deb}")
app_id=example.quillmar.Quillmar

work=$(mktemp -d)
app_pid=
installed_here=false
cleanup() {
    if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
    # A check that failed half-way must not leave the package on the system.
    if $installed_here; then dpkg -P quillmar >/dev/null 2>&1 || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "check-deb: FAIL: $*" >&2
    failures=$((failures + 1))
}
pass() { echo "check-deb: ok: $*"; }

# 1. Contents.
dpkg-deb -c "$deb" >"$work/contents"
awk '{print $6}' "$work/contents" | sed 's|^\./|/|' >"$work/paths"
expected=(
    /usr/bin/quillmar /usr/bin/quillmar-cli
    /usr/share/quillmar/Skins/Main.ini /usr/share/quillmar/Skins/main_back.jpg
    /usr/share/quillmar/Skins/main_mask.bmp /usr/share/quillmar/Lang0409.ini
    /usr/share/quillmar/Lang040E.ini /usr/share/quillmar/Help/index.html
    /usr/share/quillmar/Package/
    "/usr/share/applications/quillmar.desktop" "/usr/share/metainfo/$app_id.metainfo.xml"
    "/usr/share/dbus-1/interfaces/$app_id.Keyboard1.xml"
    /etc/xdg/autostart/quillmar-autostart.desktop
    /usr/lib/udev/rules.d/70-quillmar.rules
    /usr/share/man/man1/quillmar.1.gz /usr/share/man/man1/quillmar-cli.1.gz
    /usr/share/doc/quillmar/README.md /usr/share/doc/quillmar/copyright
    /usr/share/doc/quillmar/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/quillmar.png")
done
for path in "${expected[@]}"; do
    grep -qxF "$path" "$work/paths" || fail "the package does not hold $path"
done
unexpected=$(grep -vE '^/(usr/?|usr/(bin|lib|share)(/.*)?|etc/?|etc/xdg/?|etc/xdg/autostart/.*)$' "$work/paths" || true)
[ -z "$unexpected" ] || fail "files outside /usr and /etc/xdg/autostart: $unexpected"
if grep -E '^-' "$work/contents" | grep -vE '^-rw[x-]r-[x-]r-[x-] root/root ' >"$work/odd-modes"; then
    fail "files not owned by root or writable by others: $(cat "$work/odd-modes")"
fi
for program in quillmar quillmar-cli; do
    grep -qE "^-rwxr-xr-x root/root .* \./usr/bin/$program$" "$work/contents" ||
        fail "/usr/bin/$program is not an executable owned by root"
done
pass "dpkg-deb -c: $(wc -l <"$work/paths") entries"

# 2. Control fields and maintainer scripts.
dpkg-deb -I "$deb" >"$work/info"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quillmar ] || fail "Package is '$(field Package)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
    fail "Architecture is '$(field Architecture)'"
[ -n "$(field Version)" ] || fail "no Version"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
depends_names=$(tr ',' '\n' <<<"$depends" | sed -E 's/^ *([^ ]+).*/\1/')
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libudev1 libsystemd0 libxcb1; do
    grep -qxF "$library" <<<"$depends_names" ||
        fail "Depends does not name $library (found by dpkg-shlibdeps): $depends"
done
grep -qxF qt6-translations-l10n <<<"$depends_names" ||
    fail "Depends does not name qt6-translations-l10n (Qt's own texts in Chinese): $depends"
grep -q qt6-wayland <<<"$(field Recommends)" || fail "Recommends does not name qt6-wayland"
for script in postinst postrm conffiles; do
    grep -qE "^ +[0-9]+ bytes, +[0-9]+ lines +[* ] +$script( |$)" "$work/info" ||
        fail "the control archive has no $script"
done
dpkg-deb --ctrl-tarfile "$deb" | tar -x -C "$work" ./conffiles ./postinst ./postrm
grep -qx /etc/xdg/autostart/quillmar-autostart.desktop "$work/conffiles" ||
    fail "the autostart entry is not a conffile"
for script in postinst postrm; do
    grep -q "udevadm control --reload-rules" "$work/$script" || fail "$script does not reload the udev rules"
    sh -n "$work/$script" || fail "$script is not a valid shell script"
done
pass "dpkg-deb -I: $(field Package) $(field Version) $(field Architecture); Depends: $depends"

# 3. Copyright file, changelog and lintian.
doc=$work/usr/share/doc/quillmar
if dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$work" ./usr/share/doc/quillmar/copyright \
    ./usr/share/doc/quillmar/changelog.gz 2>"$work/tar-errors"; then
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
        <(head -n 1 "$doc/copyright") ||
        fail "the copyright file is not in the machine-readable format"
    changelog_version=$(zcat "$doc/changelog.gz" | sed -nE '1s/^quillmar \(([^)]+)\).*/\1/p')
    [ "$changelog_version" = "$(field Version)" ] ||
        fail "the latest changelog entry is '$changelog_version', the package is" \
            "$(field Version): add an entry to packaging/debian/changelog"
else
    fail "no copyright file or changelog: $(cat "$work/tar-errors")"
fi
# Errors fail the check; warnings and the rest are shown, so they are seen in every CI log.
if lintian --fail-on error --display-info "$deb" >"$work/lintian" 2>&1; then
    pass "lintian: no error"
else
    fail "lintian reports errors (E:)"
fi
sed 's/^/check-deb: lintian: /' "$work/lintian"

# 4. Install, run, remove and purge.
if $install_test; then
    if [ "$(id -u)" -ne 0 ]; then
        fail "--install needs root"
    elif dpkg-query -W -f='${Status}' quillmar 2>/dev/null | grep -q 'installed'; then
        fail "a quillmar package is already installed here; not touching it"
    else
        installed_here=true
        DEBIAN_FRONTEND=noninteractive dpkg -i "$deb" >"$work/dpkg-i.log" 2>&1 ||
            fail "dpkg -i: $(cat "$work/dpkg-i.log")"
        dpkg -L quillmar >"$work/installed-paths"
        # Documentation may be left out by the system's dpkg settings (path-exclude).
        for path in "${expected[@]}"; do
            case $path in /usr/share/man/* | /usr/share/doc/*) continue ;; esac
            [ -e "$path" ] || fail "installed package lacks $path"
        done
        export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
        export XDG_DATA_HOME=$work/home/.local/share XDG_RUNTIME_DIR=$work/run
        unset QUILLMAR_DATA_DIR
        mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
        if (cd "$work" && /usr/bin/quillmar-cli --simulate demo) >"$work/demo.txt" 2>&1; then
            pass "installed quillmar-cli --simulate demo"
        else
            fail "installed quillmar-cli --simulate demo: $(cat "$work/demo.txt")"
        fi
        QT_QPA_PLATFORM=offscreen QUILLMAR_UI_TRACE=1 QUILLMAR_NAMED_EVENTS=0 \
            QUILLMAR_SESSION_WATCH=0 /usr/bin/quillmar --simulate 2>"$work/app-trace" &
        app_pid=$!
        deadline=$((SECONDS + 60))
        until grep -q "window shown" "$work/app-trace" || ((SECONDS > deadline)) ||
            ! kill -0 "$app_pid" 2>/dev/null; do
            sleep 0.05
        done
        if grep -q "window shown" "$work/app-trace"; then
            QT_QPA_PLATFORM=offscreen /usr/bin/quillmar /Kill
            status=0
            wait "$app_pid" || status=$?
            app_pid=
            [ "$status" -eq 0 ] || fail "installed quillmar ended with status $status after /Kill"
            pass "installed quillmar showed its window with the data of /usr/share/quillmar"
        else
            fail "installed quillmar did not show its window: $(cat "$work/app-trace")"
        fi
        DEBIAN_FRONTEND=noninteractive dpkg -r quillmar >"$work/dpkg-r.log" 2>&1 ||
            fail "dpkg -r: $(cat "$work/dpkg-r.log")"
        # Removal keeps only the conffile; purging takes it too.
        while read -r path; do
            if [ -f "$path" ] && [ "$path" != /etc/xdg/autostart/quillmar-autostart.desktop ]; then
                fail "left after dpkg -r: $path"
            fi
        done <"$work/installed-paths"
        DEBIAN_FRONTEND=noninteractive dpkg -P quillmar >"$work/dpkg-p.log" 2>&1 ||
            fail "dpkg -P: $(cat "$work/dpkg-p.log")"
        while read -r path; do
            if [ -f "$path" ] || [ -L "$path" ]; then fail "left after dpkg -P: $path"; fi
        done <"$work/installed-paths"
        for folder in /usr/share/quillmar /usr/share/doc/quillmar; do
            [ ! -e "$folder" ] || fail "left after dpkg -P: $folder"
        done
        if dpkg-query -W quillmar >/dev/null 2>&1; then
            fail "dpkg still knows the package after purging it"
        fi
        installed_here=false
        pass "dpkg -i, run, dpkg -r and dpkg -P"
    fi
fi

if [ "$failures" -ne 0 ]; then
    echo "check-deb: $failures check(s) failed" >&2
    exit 1
fi
echo "check-deb: pass"
