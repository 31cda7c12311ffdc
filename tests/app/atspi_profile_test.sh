#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program under a virtual X server with its own D-Bus session and AT-SPI bus, driven the
# way a screen reader user would: through its accessibility interface. It clicks "Profile 2" and
# "500 Hz", ends with `quillmar /Kill`, and the simulated keyboard's state file must then hold
# active profile 1 and report rate 2 for it. Every visible control must have a name.
#   atspi_profile_test.sh QUILLMAR  (run inside tests/support/own-xvfb and dbus-run-session)
set -euo pipefail
app=$1
here=$(cd "$(dirname "$0")" && pwd)

source "$here/atspi_session.sh"
atspi_start_program "$app"

status=0
/usr/bin/python3 "$here/atspi_drive.py" "$work/program.log" || status=$?
if [ $status -eq 0 ]; then
    if atspi_kill_program "$app" "atspi test"; then
        /usr/bin/python3 "$here/atspi_drive.py" --check "$state" || status=$?
    else
        status=1
    fi
fi
[ $status -eq 0 ] || cat "$work/program.log" >&2
exit $status
