#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Undo and Redo in the real program under a virtual X server with its own D-Bus session and
# AT-SPI bus, against the simulated keyboard (see atspi_undo_redo.py).
#   atspi_undo_redo_test.sh QUILLMAR [SCREENSHOT_FOLDER]  (inside tests/support/own-xvfb and
#                                                          dbus-run-session)
set -euo pipefail
app=$1
shots=${2:-}
here=$(cd "$(dirname "$0")" && pwd)

source "$here/atspi_session.sh"
atspi_start_program "$app"

status=0
/usr/bin/python3 "$here/atspi_undo_redo.py" "$work/program.log" "$state" "$shots" || status=$?
if [ $status -eq 0 ]; then
    atspi_kill_program "$app" "atspi undo-redo test" || status=1
fi
[ $status -eq 0 ] || cat "$work/program.log" >&2
exit $status
