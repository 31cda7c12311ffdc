#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The login case: the program starts (with /Start, as the autostart entry starts it) before the
# desktop has a notification area, and the tray host comes once the program runs. The icon must
# dock in the tray host once it appears. Runs on a virtual X server (tests/support/own-xvfb), with
# trayer as the tray host and the simulated keyboard; the screenshot is kept in the artifacts
# folder.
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

export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config
export XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/Tarnel TK7400QX" "$XDG_DATA_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[Values]\ndwLanguageId=dword:00000409\n' > "$XDG_CONFIG_HOME/Tarnel TK7400QX/registry.ini"
export QUILLMAR_UI_TRACE=1 QUILLMAR_NAMED_EVENTS=0 QUILLMAR_SESSION_WATCH=0
unset QT_QPA_PLATFORM

now_ms() { date +%s%3N; }
wait_for() {  # wait_for DESCRIPTION SECONDS COMMAND...
    local what=$1 seconds=$2; shift 2
    local deadline=$(( $(now_ms) + seconds * 1000 ))
    until "$@" >/dev/null 2>&1; do
        if (( $(now_ms) > deadline )); then echo "tray test: no $what" >&2; return 1; fi
        sleep 0.01
    done
}
panel_id() { xwininfo -root -tree | awk '/"panel"/ {print $1; exit}'; }
# True when a window of process $1 sits inside the tray host's panel.
docked() {
    local panel window
    panel=$(panel_id)
    [ -n "$panel" ] || return 1
    for window in $(xwininfo -tree -id "$panel" | awk '/^ +0x/ {print $1}'); do
        if xprop -id "$window" _NET_WM_PID 2>/dev/null | grep -q "= $1\$"; then
            return 0
        fi
    done
    return 1
}

wait_for "X server" 30 xwininfo -root
if [ -n "$(panel_id)" ]; then echo "tray test: a tray host is already there" >&2; exit 1; fi

"$app" --simulate /Start 2> "$work/trace" &
app_pid=$!
pids+=($app_pid)
wait_for "tray icon" 60 grep -q "tray icon shown" "$work/trace"
wait_for "start-up" 60 grep -q "ready" "$work/trace"
# Still no notification area: nothing can have docked.
if [ -n "$(panel_id)" ]; then echo "tray test: a tray host appeared by itself" >&2; exit 1; fi

# The panel comes later, as it does at login: only now that the program is running without one.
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
docked_since=$(now_ms)
wait_for "docked icon" 60 docked "$app_pid"
echo "icon docked $(( $(now_ms) - docked_since )) ms after the tray host appeared"
"$probe" grab "$artifacts/quillmar-late-tray.png"

# The program kept running all along and ends cleanly.
kill -0 "$app_pid"
"$app" /Kill
wait_for "end of the program" 30 bash -c "! kill -0 $app_pid"
wait "$app_pid"
echo "tray test: pass"
