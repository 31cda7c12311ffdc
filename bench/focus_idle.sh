#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The idle cost of following the focused application: how often the program wakes up (context
# switches of all its threads) in a minute while nothing changes the focus, with following on and
# with it switched off (QUILLMAR_FOLLOW_FOCUS=0), on a virtual X server with openbox, xclock and
# xlogo, against the simulated keyboard; then the wake-ups of ten focus changes.
#   bench/focus_idle.sh BUILD_DIR [SECONDS]     (e.g. build/release 60)
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
export QUILLMAR_DATA_DIR=$build/data

inner() {
    set -euo pipefail
    local build=$1 seconds=$2 source=$3
    work=$(mktemp -d)
    export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
    mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/Tarnel TK7400QX"
    chmod 700 "$XDG_RUNTIME_DIR"
    printf '[Values]\ndwLanguageId=dword:00000409\n' >"$XDG_CONFIG_HOME/Tarnel TK7400QX/registry.ini"
    export QUILLMAR_NAMED_EVENTS=0 QUILLMAR_SESSION_WATCH=0 QUILLMAR_UI_TRACE=1
    openbox --sm-disable >/dev/null 2>&1 &
    sleep 1
    xclock -geometry 120x120+1260+20 >/dev/null 2>&1 &
    xlogo -geometry 120x120+1260+300 >/dev/null 2>&1 &
    local clock
    clock=$(xdotool search --sync --onlyvisible --name '^xclock$' | head -1)
    xprop -id "$clock" -f WM_HINTS 32i -set WM_HINTS "1, 1"
    "$build/cli/quillmar-cli" app-profiles set xclock 2 >/dev/null
    "$build/cli/quillmar-cli" app-profiles default 0 >/dev/null
    # Context switches of each thread: "tid count" lines.
    snapshot() {
        for status in /proc/"$1"/task/*/status; do
            echo "$(basename "$(dirname "$status")") $(awk '/ctxt_switches/ {s += $2} END {print s}' "$status" 2>/dev/null)"
        done
    }
    # The wake-ups between two snapshots: a thread's growth, all of a thread that began between
    # them; a thread that ended between them is counted with what it had at the first.
    wakeups() {
        awk 'NR == FNR {before[$1] = $2; next} {total += $2 - ($1 in before ? before[$1] : 0); seen[$1] = 1}
             END {for (t in before) if (!(t in seen)) ended++; print total + 0 (ended ? " (" ended " thread(s) ended)" : "")}' "$1" "$2"
    }
    for follow in 1 0; do
        QUILLMAR_FOLLOW_FOCUS=$follow "$build/app/quillmar" "--simulate=$work/state" \
            >"$work/log.$follow" 2>&1 &
        local program=$!
        touch "$work/log.$follow"
        for _ in $(seq 1 300); do
            grep -q 'keyboard idle' "$work/log.$follow" && break
            sleep 0.1
        done
        sleep 3
        snapshot "$program" >"$work/before"
        sleep "$seconds"
        snapshot "$program" >"$work/after"
        echo "following $([ "$follow" = 1 ] && echo on || echo off): $(wakeups "$work/before" "$work/after") wake-ups in ${seconds} s, nothing changing the focus"
        if [ "$follow" = 1 ]; then
            snapshot "$program" >"$work/before"
            for _ in 1 2 3 4 5; do
                for name in xclock xlogo; do
                    xdotool windowactivate --sync "$(xdotool search --onlyvisible --name "^$name\$" | head -1)" 2>/dev/null
                    sleep 0.5
                done
            done
            snapshot "$program" >"$work/after"
            echo "ten focus changes (each a profile switch): $(wakeups "$work/before" "$work/after") wake-ups"
        fi
        "$build/app/quillmar" /Kill >/dev/null 2>&1 || true
        wait "$program" 2>/dev/null || true
    done
    rm -rf "$work"
}
export -f inner
"$here/../tests/support/own-xvfb" "-screen 0 1400x900x24" dbus-run-session -- \
    bash -c 'inner "$@"' _ "$build" "$seconds" "$here"
