#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs the real program on a virtual X server of its own (tests/support/own-xvfb), with trayer as
# the notification area and the simulated keyboard attached: the tray icon must appear, the window must open by
# itself when the keyboard is found, and the screen must show the skin's picture. The screenshot
# is kept in the artifacts folder. Prints how long the tray icon took to appear.
set -euo pipefail
app=$1
probe=$2
artifacts=$3
mkdir -p "$artifacts"

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/Tarnel TK7400QX" "$XDG_DATA_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
# English texts, whatever the machine's locale.
printf '[Values]\ndwLanguageId=dword:00000409\n' > "$XDG_CONFIG_HOME/Tarnel TK7400QX/registry.ini"
export QUILLMAR_UI_TRACE=1 QUILLMAR_NAMED_EVENTS=0 QUILLMAR_SESSION_WATCH=0
# The one test that shows windows on an X server (a virtual one): the offscreen
# platform of the test environment is taken back.
unset QT_QPA_PLATFORM

now_ms() { date +%s%3N; }
wait_for() {  # wait_for DESCRIPTION SECONDS COMMAND...
    local what=$1 seconds=$2; shift 2
    local deadline=$(( $(now_ms) + seconds * 1000 ))
    until "$@" >/dev/null 2>&1; do
        if (( $(now_ms) > deadline )); then echo "screenshot test: no $what" >&2; return 1; fi
        sleep 0.01
    done
}

wait_for "X server" 30 xwininfo -root
# The tray host; started again if it could not take the display yet.
for attempt in 1 2 3; do
    trayer --edge top --align right --widthtype pixel --width 120 --heighttype pixel \
           --height 36 --SetDockType true --expand false --transparent false --tint 0x202020 &
    trayer_pid=$!
    pids+=($trayer_pid)
    if wait_for "tray host" 10 bash -c "xwininfo -root -tree | grep -q '\"panel\"'"; then
        break
    fi
    kill "$trayer_pid" 2>/dev/null || true
    (( attempt < 3 )) || exit 1
    # The next one can take the tray only once this one has let go of the display.
    wait_for "end of the tray host that showed no panel" 10 bash -c "! kill -0 $trayer_pid" || exit 1
done
tray_id=$(xwininfo -root -tree | awk '/"panel"/ {print $1; exit}')

start=$(now_ms)
"$app" --simulate 2> "$work/trace" &
app_pid=$!
pids+=($app_pid)
wait_for "tray icon" 60 grep -q "tray icon shown" "$work/trace"
tray_ms=$(( $(now_ms) - start ))
wait_for "embedded icon" 60 bash -c "xwininfo -children -id $tray_id | grep -qE '^ +[1-9][0-9]* child'"
wait_for "window" 60 grep -q "window shown" "$work/trace"
window_ms=$(( $(now_ms) - start ))
echo "tray icon shown after ${tray_ms} ms, window shown after ${window_ms} ms"

info=$(xwininfo -name "Quillmar - Tarnel TK7400QX")
wx=$(echo "$info" | awk '/Absolute upper-left X/ {print $4}')
wy=$(echo "$info" | awk '/Absolute upper-left Y/ {print $4}')
tray=$(xwininfo -id "$tray_id")
tx=$(echo "$tray" | awk '/Absolute upper-left X/ {print $4}')
ty=$(echo "$tray" | awk '/Absolute upper-left Y/ {print $4}')
tw=$(echo "$tray" | awk '/Width:/ {print $2}')
th=$(echo "$tray" | awk '/Height:/ {print $2}')
echo "window at $wx,$wy; tray at $tx,$ty size ${tw}x${th}"

data_dir=$(dirname "$(dirname "$app")")/data
shot_matches() {
    "$probe" grab "$artifacts/quillmar-screenshot.png" &&
        "$probe" check "$artifacts/quillmar-screenshot.png" "$data_dir/Skins/main_back.jpg" \
            "$wx" "$wy" "$tx" "$ty" "$tw" "$th"
}
# The window paints its picture a moment after it is shown: the screen is grabbed again until it
# shows the picture, 30 s at most; the last try's findings are printed either way.
wait_for "window picture" 30 shot_matches || true
shot_matches

# A second start opens the running window and ends; /Kill ends the program cleanly.
"$app"
"$app" /Kill
wait_for "end of the program" 30 bash -c "! kill -0 $app_pid"
wait "$app_pid"
echo "screenshot test: pass"
