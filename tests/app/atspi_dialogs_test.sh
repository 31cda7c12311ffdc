#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The real program's profile manager and firmware update dialog under a virtual X server with its
# own D-Bus session and AT-SPI bus, driven through the accessibility interface: the profile
# manager opened from its button lists the three profiles and makes the checked one active, and
# `quillmar /Update` opens the firmware update dialog of the running program; the key dialog is
# opened, walked and left with the keyboard alone. After `/Kill` the
# simulated keyboard's state file holds active profile 2. Every visible control has a name.
#   atspi_dialogs_test.sh QUILLMAR  (inside tests/support/own-xvfb and dbus-run-session)
# With SHOTS=folder set, screenshots of both dialogs are written there.
set -euo pipefail
app=$1
here=$(cd "$(dirname "$0")" && pwd)

source "$here/atspi_session.sh"
atspi_start_program "$app"

status=0
/usr/bin/python3 "$here/atspi_dialogs_drive.py" keys || status=$?
if [ $status -eq 0 ]; then
    /usr/bin/python3 "$here/atspi_dialogs_drive.py" profiles || status=$?
fi
if [ $status -eq 0 ]; then
    # The command of another start: the running program opens its dialog, the sender ends.
    "$app" /Update || status=$?
fi
if [ $status -eq 0 ]; then
    /usr/bin/python3 "$here/atspi_dialogs_drive.py" update || status=$?
fi
if [ $status -eq 0 ]; then
    if atspi_kill_program "$app" "atspi dialogs test"; then
        /usr/bin/python3 "$here/atspi_dialogs_drive.py" --check "$state" || status=$?
    else
        status=1
    fi
fi
[ $status -eq 0 ] || cat "$work/program.log" >&2
exit $status
