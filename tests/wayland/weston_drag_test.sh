#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Moving the window by dragging its background, on Wayland: weston runs nested in a virtual X
# server (its x11 backend takes the X pointer as its seat's pointer), the program shows its
# window on Qt's Wayland platform, and xdotool presses the left button on the window's
# background, moves and releases. A Wayland client cannot place its own window, so the window
# moves only if the press started a move by the compositor (startSystemMove); the screenshots
# before and after must show it moved by the pointer's way.
# Exit code 77 (skipped) when weston is not installed.
#
# Usage: weston_drag_test.sh APP PROBE DATA_DIR ARTIFACTS_DIR
set -euo pipefail
if [ -z "${QUILLMAR_IN_XVFB:-}" ]; then
    if ! command -v weston >/dev/null || ! command -v weston-screenshooter >/dev/null; then
        echo "weston drag test: SKIPPED: weston is not installed (Debian package weston)"
        exit 77
    fi
    for tool in Xvfb xdotool; do
        command -v "$tool" >/dev/null || { echo "weston drag test: $tool is missing" >&2; exit 1; }
    done
    # A private virtual X server for this run.
    QUILLMAR_IN_XVFB=1 exec "$(dirname "$0")/../support/own-xvfb" "-screen 0 1600x1000x24" "$0" "$@"
fi
app=$1
probe=$2
data_dir=$3
artifacts=$4
desktop_colour=00a000
"$probe" wayland-plugin >/dev/null ||
    { echo "weston drag test: Qt's Wayland platform plugin is missing: install qt6-wayland" >&2; exit 1; }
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
printf '[Values]\ndwLanguageId=dword:00000409\n' >"$XDG_CONFIG_HOME/Tarnel TK7400QX/registry.ini"
unset QT_QPA_PLATFORMTHEME XDG_CURRENT_DESKTOP DBUS_SESSION_BUS_ADDRESS

now_ms() { date +%s%3N; }
wait_for() {  # wait_for DESCRIPTION SECONDS COMMAND...: until COMMAND succeeds, at most SECONDS
    local what=$1 seconds=$2
    shift 2
    local deadline=$(($(now_ms) + seconds * 1000))
    until "$@" >/dev/null 2>&1; do
        if (($(now_ms) > deadline)); then
            echo "weston drag test: FAIL: no $what" >&2
            return 1
        fi
        sleep 0.02
    done
}
fail() {
    echo "weston drag test: FAIL: $*" >&2
    exit 1
}

wait_for "X server" 30 xdotool getmouselocation
printf '[core]\nidle-time=0\n[shell]\nbackground-image=\nbackground-color=0xff%s\npanel-position=none\n' \
    "$desktop_colour" >"$work/weston.ini"
weston --backend=x11-backend.so --use-pixman --width=1400 --height=900 \
    --socket=quillmar-drag --config="$work/weston.ini" --debug --log="$work/weston.log" &
pids+=($!)
export WAYLAND_DISPLAY=quillmar-drag
wait_for "Wayland socket" 30 test -S "$XDG_RUNTIME_DIR/quillmar-drag"
wait_for "weston's X window" 30 bash -c "xwininfo -root -tree | grep -q 'Weston Compositor'"
# weston takes the pointer when it enters its window: start outside and come in.
xdotool mousemove 1550 950

export QT_QPA_PLATFORM=wayland QUILLMAR_UI_TRACE=1 QUILLMAR_NAMED_EVENTS=0
export QUILLMAR_SESSION_WATCH=0
"$app" --simulate 2>"$work/trace" &
app_pid=$!
pids+=($app_pid)
wait_for "window" 60 grep -q "window shown" "$work/trace"

shoot() {  # shoot NAME: a screenshot of the compositor into $work/shots/NAME.png
    rm -f "$work"/shots/wayland-screenshot*.png
    (cd "$work/shots" && weston-screenshooter) >/dev/null 2>&1 || return 1
    mv "$work"/shots/wayland-screenshot*.png "$work/shots/$1.png"
}
locate() {  # locate NAME: screenshot NAME, window position into $work/NAME.pos as "X Y"
    shoot "$1" &&
        "$probe" window "$work/shots/$1.png" "$desktop_colour" "$data_dir/Skins/main_back.jpg" \
            "$data_dir/Skins/main_mask.bmp" >"$work/$1.txt" &&
        awk '/^window at/ {print $3, $4}' "$work/$1.txt" >"$work/$1.pos"
}
wait_for "window on the screen" 30 locate before || { cat "$work/before.txt" >&2; fail "window"; }
read -r x0 y0 <"$work/before.pos"

# Press on the window's background beside the caption, move by (dx, dy) in steps, release.
dx=$((x0 > 150 ? -120 : 120))
dy=$((y0 > 100 ? -60 : 60))
px=$((x0 + 500))
py=$((y0 + 30))
xdotool mousemove "$px" "$py"
wait_for "pointer over the window" 10 bash -c "xdotool getmouselocation | grep -q 'x:$px y:$py '"
xdotool mousedown 1
for step in 1 2 3 4 5 6; do
    xdotool mousemove $((px + dx * step / 6)) $((py + dy * step / 6))
    sleep 0.05 # pointer motion as a hand makes it, not one jump
done
xdotool mouseup 1

moved() {
    locate after || return 1
    local x1 y1
    read -r x1 y1 <"$work/after.pos"
    [ "$((x1 - x0))" -eq "$dx" ] && [ "$((y1 - y0))" -eq "$dy" ]
}
if ! wait_for "window moved by ($dx, $dy)" 10 moved; then
    cat "$work/after.txt" >&2 || true
    cp "$work/shots/after.png" "$artifacts/wayland-drag-after.png" 2>/dev/null || true
    fail "the window did not follow the drag from ($x0, $y0): now at $(cat "$work/after.pos" 2>/dev/null)"
fi
read -r x1 y1 <"$work/after.pos"
cp "$work/shots/after.png" "$artifacts/wayland-drag-after.png"
echo "weston drag test: the window moved from ($x0, $y0) to ($x1, $y1) with the pointer"

"$app" /Kill 2>/dev/null || fail "/Kill did not reach the running program"
wait_for "end of the program" 30 bash -c "! kill -0 $app_pid" || fail "no end after /Kill"
status=0
wait "$app_pid" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with exit code $status after /Kill"
echo "weston drag test: pass"
