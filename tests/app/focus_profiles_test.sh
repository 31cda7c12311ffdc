#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The keyboard's profile follows the focused application, in the real program under a virtual X
# server with an EWMH window manager (openbox) and two X applications, against the simulated
# keyboard:
#   quillmar-cli app-profiles set xclock 2, default 0;
#   xclock focused: the keyboard is on profile 2; xlogo focused: back on 0;
#   the program's own window focused: the profile stays;
#   a rule changed while the program runs (set xlogo 1) is followed at once.
#   focus_profiles_test.sh QUILLMAR QUILLMAR_CLI  (inside tests/support/own-xvfb and
#                                                  dbus-run-session)
set -euo pipefail
app=$1
cli=$2
here=$(cd "$(dirname "$0")" && pwd)

source "$here/atspi_session.sh"
log=$work/program.log

fail() {
    echo "focus profiles test: $*" >&2
    echo "--- program log" >&2
    cat "$log" >&2 || true
    exit 1
}

# The simulated keyboard's active profile, from its state file.
active_profile() {
    /usr/bin/python3 -c '
import sys
sys.path.insert(0, sys.argv[1])
from sim_state import read_state
state = read_state(sys.argv[2])
print(state["device_info"][10] if state else -1)' "$here" "$state"
}

wait_profile() {
    for _ in $(seq 1 200); do
        [ "$(active_profile)" = "$1" ] && return 0
        sleep 0.1
    done
    fail "the keyboard is on profile $(active_profile), not $1, $2"
}

# The window manager activates the application's top-level window (named as the application).
focus() {
    local id
    id=$(xdotool search --sync --onlyvisible --name "^$1\$" | head -1)
    xdotool windowactivate --sync "$id"
}

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

"$cli" app-profiles set xclock 2
"$cli" app-profiles default 0
"$cli" app-profiles list

xclock -geometry 120x120+1260+20 &
pids+=($!)
xlogo -geometry 120x120+1260+300 &
pids+=($!)
# xclock says it takes no keyboard input (WM_HINTS), so no window manager makes it the active
# window; it is given the input hint an application that takes input has.
clock=$(xdotool search --sync --onlyvisible --name '^xclock$' | head -1)
xprop -id "$clock" -f WM_HINTS 32i -set WM_HINTS "1, 1"
atspi_start_program "$app"
for _ in $(seq 1 300); do
    grep -q 'quillmar-ui .* window shown' "$log" 2>/dev/null && break
    sleep 0.1
done
grep -q 'window shown' "$log" || fail "the window did not show"
# The keyboard was read once it came.
for _ in $(seq 1 300); do
    grep -q 'keyboard idle' "$log" && break
    sleep 0.1
done

focus xclock
wait_profile 2 "with xclock focused"
echo "xclock focused: profile 2"
focus xlogo
wait_profile 0 "with xlogo focused"
echo "xlogo focused: profile 0"
focus xclock
wait_profile 2 "with xclock focused again"
# The program's own window changes nothing.
focus 'Quillmar - .*'
sleep 1
[ "$(active_profile)" = 2 ] || fail "focusing Quillmar's own window moved the keyboard to $(active_profile)"
echo "Quillmar focused: profile 2 kept"
# A rule changed while the program runs is followed at once.
"$cli" app-profiles set xlogo 1
focus xlogo
wait_profile 1 "with xlogo focused after its rule was set"
echo "xlogo focused after 'set xlogo 1': profile 1"

atspi_kill_program "$app" "focus profiles test" || fail "the program did not end"
grep 'focused application' "$log" || true
