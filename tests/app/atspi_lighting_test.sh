#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program's lighting panel under a virtual X server with its own D-Bus session and AT-SPI
# bus, driven through its accessibility interface: the lighting switch on, "Breathing" (effect 5)
# chosen in the effect list, brightness 10; after `quillmar /Kill` the simulated keyboard's state
# file must hold effect 5 and brightness 10 in profile 0's lighting record. Every visible control
# must have a name.
#   atspi_lighting_test.sh QUILLMAR  (run inside tests/support/own-xvfb and dbus-run-session)
set -euo pipefail
app=$1
here=$(cd "$(dirname "$0")" && pwd)

source "$here/atspi_session.sh"
atspi_start_program "$app"

status=0
/usr/bin/python3 "$here/atspi_lighting.py" Breathing 5 10 "$state" "$work/program.log" || status=$?
if [ $status -eq 0 ]; then
    if atspi_kill_program "$app" "atspi lighting test"; then
        /usr/bin/python3 "$here/atspi_lighting.py" --check 5 10 "$state" || status=$?
    else
        status=1
    fi
fi
[ $status -eq 0 ] || cat "$work/program.log" >&2
exit $status
