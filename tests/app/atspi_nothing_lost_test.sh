#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program under a virtual X server with its own D-Bus session and AT-SPI bus, driven as a
# screen reader user would, against a simulated keyboard that misbehaves on cue: what the user set
# up on the keyboard survives.
#   1. The keyboard holds macros "one" and "two", and A plays "two" in Profile 3. In Profile 2 the
#      user deletes "one" in the key settings of Q (which then plays "two") and applies.
#   2. W gets a macro too, but the keyboard refuses the macro area of that Apply: a message says
#      so, and the edit stays unapplied.
#   3. The keyboard changes its profile by itself and the read that follows fails part-way: the
#      program asks whether to read again (No); a key edit and Apply are refused, nothing is sent.
# After /Kill the simulated keyboard's state file must hold the one macro "two", with A of
# Profile 3 and Q of Profile 2 playing it, and W of Profile 2 as it was.
#   atspi_nothing_lost_test.sh QUILLMAR QUILLMAR_CLI  (inside tests/support/own-xvfb and
#                                                      dbus-run-session)
set -euo pipefail
app=$1
cli=$2
here=$(cd "$(dirname "$0")" && pwd)

source "$here/atspi_session.sh"
/usr/bin/python3 "$here/atspi_nothing_lost.py" --profile-file "$work/macros.fwc"
"$cli" "--simulate=$state" restore "$work/macros.fwc" >/dev/null
"$cli" "--simulate=$state" profile 1 >/dev/null
atspi_start_program "$app"

status=0
/usr/bin/python3 "$here/atspi_nothing_lost.py" --drive "$work/program.log" "$cli" || status=$?
if [ $status -eq 0 ]; then
    if atspi_kill_program "$app" "atspi nothing-lost test"; then
        /usr/bin/python3 "$here/atspi_nothing_lost.py" --check "$state" || status=$?
    else
        status=1
    fi
fi
[ $status -eq 0 ] || cat "$work/program.log" >&2
exit $status
