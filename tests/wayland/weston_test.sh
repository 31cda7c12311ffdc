#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The desktop program on Wayland: weston with its headless backend (pixman renderer, a desktop of
# one flat colour), a private session bus with a StatusNotifierItem host, and the program on Qt's
# Wayland platform against the simulated keyboard.
#   1. It starts, puts its icon into the notification area through StatusNotifierItem, connects
#      to the keyboard and opens its window; the window shows its rounded shape with the desktop
#      in the corners (a screenshot, compared with the skin's mask and background); the tray
#      item carries the tooltip, the icon and the menu; /Kill ends it cleanly.
#   2. Started with /Start it stays hidden; Open from the tray menu shows the window and Exit
#      from the tray menu ends the program.
# Exit code 77 (skipped) when weston is not installed.
#
# Usage: weston_test.sh APP SNI_HOST PROBE DATA_DIR ARTIFACTS_DIR
set -euo pipefail
app=$1
sni_host=$2
probe=$3
data_dir=$4
artifacts=$5
desktop_colour=00a000

if ! command -v weston >/dev/null || ! command -v weston-screenshooter >/dev/null; then
    echo "weston test: SKIPPED: weston is not installed (Debian package weston)"
    exit 77
fi
if ! "$probe" wayland-plugin >/dev/null; then
    echo "weston test: Qt's Wayland platform plugin is missing: install the package qt6-wayland" >&2
    exit 1
fi
for tool in dbus-daemon; do
    command -v "$tool" >/dev/null || { echo "weston test: $tool is missing" >&2; exit 1; }
done
mkdir -p "$artifacts"

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/Tarnel TK7400QX" "$XDG_DATA_HOME" "$work/shots"
chmod 700 "$XDG_RUNTIME_DIR"
# English texts, whatever the machine's locale.
printf '[Values]\ndwLanguageId=dword:00000409\n' >"$XDG_CONFIG_HOME/Tarnel TK7400QX/registry.ini"
unset DISPLAY QT_QPA_PLATFORMTHEME XDG_CURRENT_DESKTOP

now_ms() { date +%s%3N; }
wait_for() {  # wait_for DESCRIPTION SECONDS COMMAND...: until COMMAND succeeds, at most SECONDS
    local what=$1 seconds=$2
    shift 2
    local deadline=$(($(now_ms) + seconds * 1000))
    until "$@" >/dev/null 2>&1; do
        if (($(now_ms) > deadline)); then
            echo "weston test: FAIL: no $what" >&2
            return 1
        fi
        sleep 0.02
    done
}
fail() {
    echo "weston test: FAIL: $*" >&2
    exit 1
}

# The session bus, private to this test.
dbus-daemon --session --nofork --address="unix:path=$work/bus" >/dev/null 2>&1 &
pids+=($!)
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/bus
wait_for "session bus" 20 test -S "$work/bus"

# The compositor: headless, drawn in memory by pixman; --debug lets weston-screenshooter in.
cat >"$work/weston.ini" <<EOF
[core]
idle-time=0
[shell]
background-image=
background-color=0xff$desktop_colour
panel-position=none
EOF
weston --backend=headless-backend.so --use-pixman --width=1400 --height=900 \
    --socket=quillmar-test --config="$work/weston.ini" --debug --log="$work/weston.log" &
pids+=($!)
export WAYLAND_DISPLAY=quillmar-test
wait_for "Wayland socket" 30 test -S "$XDG_RUNTIME_DIR/quillmar-test"

# The notification area's host.
"$sni_host" watch >"$work/sni.log" 2>&1 &
pids+=($!)
wait_for "StatusNotifierWatcher" 20 grep -q "watcher ready" "$work/sni.log"

export QT_QPA_PLATFORM=wayland QUILLMAR_UI_TRACE=1 QUILLMAR_NAMED_EVENTS=0
export QUILLMAR_SESSION_WATCH=0

trace_has() { grep -q "$2" "$1"; }
status=
wait_end() {  # wait_end PID SECONDS: waits for the program's end and sets $status to its code
    wait_for "end of the program" "$2" bash -c "! kill -0 $1" || return 1
    status=0
    wait "$1" || status=$?
}
nth_item() {  # nth_item N: the N-th item registration as "SERVICE PATH"
    grep '^item ' "$work/sni.log" | sed -n "${1}p" | cut -d' ' -f2-
}

# 1. Start, connect, window, tray item, screenshot, /Kill.
start=$(now_ms)
"$app" --simulate 2>"$work/trace1" &
app_pid=$!
pids+=($app_pid)
wait_for "ready" 60 trace_has "$work/trace1" "ready"
trace_has "$work/trace1" "no notification area" &&
    fail "the program found no notification area: $(cat "$work/trace1")"
trace_has "$work/trace1" "tray icon shown" || fail "no tray icon: $(cat "$work/trace1")"
wait_for "connection to the simulated keyboard (connected tray icon)" 60 \
    trace_has "$work/trace1" "tray icon 141"
wait_for "window" 60 trace_has "$work/trace1" "window shown"
echo "weston test: window shown after $(($(now_ms) - start)) ms"

wait_for "tray item registration" 30 grep -q '^item ' "$work/sni.log"
read -r service path <<<"$(nth_item 1)"
"$sni_host" show "$service" "$path" >"$work/item.txt" || fail "cannot read the tray item"
cat "$work/item.txt"
grep -qx "tooltip: Tarnel TK7400QX keyboard" "$work/item.txt" || fail "tray tooltip"
grep -qE "^icon pixmaps: .*[0-9]+x[0-9]+" "$work/item.txt" || fail "tray icon pixmaps"
grep -qx "menu: Open | About | Exit" "$work/item.txt" || fail "tray menu"

shoot() {  # shoot NAME: a screenshot of the compositor into $work/shots/NAME.png
    rm -f "$work"/shots/wayland-screenshot*.png
    (cd "$work/shots" && weston-screenshooter) >/dev/null 2>&1 || return 1
    mv "$work"/shots/wayland-screenshot*.png "$work/shots/$1.png"
}
window_on_screen() {
    shoot window &&
        "$probe" window "$work/shots/window.png" "$desktop_colour" \
            "$data_dir/Skins/main_back.jpg" "$data_dir/Skins/main_mask.bmp" >"$work/probe.txt"
}
# The compositor shows the window's first frames shortly after it is mapped.
if ! wait_for "window on the screen" 30 window_on_screen; then
    cat "$work/probe.txt" >&2 || true
    cp "$work/shots/window.png" "$artifacts/wayland-window.png" 2>/dev/null || true
    fail "the window does not show its rounded shape over the desktop"
fi
cat "$work/probe.txt"
cp "$work/shots/window.png" "$artifacts/wayland-window.png"

"$app" /Kill 2>/dev/null || fail "/Kill did not reach the running program"
wait_end "$app_pid" 30 || fail "the program did not end after /Kill"
[ "$status" -eq 0 ] || fail "the program ended with exit code $status after /Kill"
trace_has "$work/trace1" "shutdown" || fail "no shutdown"
wait_for "tray item removal" 30 grep -q "^gone $service" "$work/sni.log"
echo "weston test: /Kill ended the program (exit code 0) and its tray item left"

# 2. Hidden start, Open and Exit through the tray menu.
"$app" --simulate /Start 2>"$work/trace2" &
app_pid=$!
pids+=($app_pid)
wait_for "connection to the simulated keyboard" 60 trace_has "$work/trace2" "tray icon 141"
wait_for "second tray item registration" 30 test -n "$(nth_item 2)"
read -r service path <<<"$(nth_item 2)"
"$sni_host" click "$service" "$path" Open || fail "cannot choose Open from the tray menu"
wait_for "window after Open" 30 trace_has "$work/trace2" "window shown"
"$sni_host" click "$service" "$path" Exit || fail "cannot choose Exit from the tray menu"
wait_end "$app_pid" 30 || fail "the program did not end after Exit"
[ "$status" -eq 0 ] || fail "the program ended with exit code $status after Exit"
echo "weston test: Open and Exit from the tray menu worked"

echo "weston test: pass"
