#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# CPU of the real program with the lighting preview: quillmar --simulate under a virtual X server,
# the window open by itself (the keyboard is found), the lighting switch stored as on so the
# preview runs from the start. Measures the CPU time of every thread of the process over a window
# of SECONDS (sum of /proc/PID/task/*/schedstat) in three states:
#   1. window shown, lighting on, preview running (effect 1 of the factory record);
#   2. the same window hidden with Cancel (the preview timer stops);
#   3. a second run with the lighting off and the window shown (the idle figure).
# Prints per cent of one core for each: the program, the X server (it copies every repainted
# pixel to its screen) and both together.
#   bench/preview_cpu.sh [QUILLMAR] [SECONDS] [EFFECT_NAME]
#       (default build/release/app/quillmar, 60 s, the record's effect; an effect name such as
#       "Laser" is typed into the effect list first)
# Needs Xvfb and xdotool. Runs the program without the accessibility bridge, as users do.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
app=${1:-$here/../build/release/app/quillmar}
seconds=${2:-60}
effect=${3:-}
if [ -z "${QUILLMAR_CPU_INNER:-}" ]; then
    export QUILLMAR_CPU_INNER=1
    exec "$here/../tests/support/own-xvfb" "-screen 0 1400x900x24" "$0" "$app" "$seconds" "$effect"
fi

work=$(mktemp -d)
program=
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# CPU nanoseconds of all threads of a process.
cpu_ns() {
    local total=0 t
    for t in /proc/"$1"/task/*/schedstat; do
        read -r run _ < "$t" || continue
        total=$((total + run))
    done
    echo "$total"
}

# The X server of this display (own-xvfb started it): its pid is in the display's lock file.
xserver=$(tr -d ' ' < "/tmp/.X${DISPLAY#:}-lock")
if [ ! -d "/proc/$xserver" ]; then
    echo "preview_cpu: no X server process for $DISPLAY" >&2
    exit 1
fi

percent() {  # percent NANOSECONDS
    awk -v d="$1" -v s="$seconds" 'BEGIN { printf "%.3f", d / (s * 1e9) * 100 }'
}

# Per cent of one core the program and the X server used over the measuring window:
# "PROGRAM XSERVER BOTH".
measure() {
    local before xbefore after xafter
    before=$(cpu_ns "$1")
    xbefore=$(cpu_ns "$xserver")
    sleep "$seconds"
    after=$(cpu_ns "$1")
    xafter=$(cpu_ns "$xserver")
    echo "$(percent $((after - before))) $(percent $((xafter - xbefore)))" \
        "$(percent $((after - before + xafter - xbefore)))"
}

show() {  # show LABEL "PROGRAM XSERVER BOTH"
    local program_cpu x_cpu both
    read -r program_cpu x_cpu both <<<"$2"
    printf '  %-38s program %6s  X server %6s  together %6s\n' "$1" "$program_cpu" "$x_cpu" \
        "$both"
}

start() {  # start LIGHTING(0|1): the program with the stored switch, its window open
    export XDG_RUNTIME_DIR=$work/run-$1 XDG_CONFIG_HOME=$work/config-$1 XDG_DATA_HOME=$work/data-$1
    mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/Tarnel TK7400QX" "$XDG_DATA_HOME/Tarnel TK7400QX"
    chmod 700 "$XDG_RUNTIME_DIR"
    printf '[Values]\ndwLanguageId=dword:00000409\n' \
        > "$XDG_CONFIG_HOME/Tarnel TK7400QX/registry.ini"
    printf '[KEYCOLOR]\nDengCheck=%s\n' "$1" > "$XDG_DATA_HOME/Tarnel TK7400QX/ucfg.ini"
    QUILLMAR_NAMED_EVENTS=0 QUILLMAR_SESSION_WATCH=0 QT_QPA_PLATFORM=xcb \
        "$app" --simulate >"$work/log-$1" 2>&1 &
    program=$!
    for _ in $(seq 1 300); do
        xdotool search --onlyvisible --name 'Quillmar' >/dev/null 2>&1 && break
        sleep 0.1
    done
    sleep 5  # the connect, the first read and the first frames
}

# Clicks the middle of a control of the main window: its place from the skin, the window's from
# the X server.
click_control() {
    local skin window geometry x y w h wx wy
    skin=$(dirname "$app")/Skins/Main.ini
    [ -f "$skin" ] || skin=$(dirname "$app")/../data/Skins/Main.ini
    IFS=, read -r x y w h < <(grep -m1 "^$1=" "$skin" | cut -d= -f2 | tr -d '\r')
    window=$(xdotool search --onlyvisible --name 'Quillmar' | head -1)
    geometry=$(xdotool getwindowgeometry --shell "$window")
    wx=$(echo "$geometry" | sed -n 's/^X=//p')
    wy=$(echo "$geometry" | sed -n 's/^Y=//p')
    xdotool mousemove $((wx + x + w / 2)) $((wy + y + h / 2)) click 1
}

# The effect list's type-ahead picks the effect by its name.
choose_effect() {
    click_control CONTROL_XGcombox
    sleep 0.5
    xdotool type --delay 20 "$1"
    xdotool key Return
    sleep 2
}

press_cancel() {
    click_control CONTROL_CANCEL
    sleep 2
    if xdotool search --onlyvisible --name 'Quillmar' >/dev/null 2>&1; then
        echo "preview_cpu: Cancel did not hide the window" >&2
        exit 1
    fi
}

start 1
[ -z "$effect" ] || choose_effect "$effect"
shown=$(measure "$program")
press_cancel
hidden=$(measure "$program")
kill "$program"; wait "$program" 2>/dev/null || true

start 0
idle=$(measure "$program")
kill "$program"; wait "$program" 2>/dev/null || true
program=

echo "CPU over ${seconds} s, per cent of one core ($app${effect:+, effect $effect}):"
show "shown, lighting on, preview running:" "$shown"
show "hidden (Cancel), lighting on:" "$hidden"
show "shown, lighting off (idle):" "$idle"
