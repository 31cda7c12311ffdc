#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The reports the keyboard receives for three user actions of the real program, under a virtual X
# server and driven through AT-SPI: a key's settings chosen and confirmed with OK in the key
# settings (Q gives Mute), Apply, and the brightness slider moved to 10 with the lighting on. Each
# action's reports are written to OUT_FOLDER/<action>.trace ("> " and 128 hex digits a report), so
# two builds can be compared with diff.
#   bench/user_action_traces.sh QUILLMAR OUT_FOLDER
# Needs what the AT-SPI tests need (scripts/setup.sh installs it).
set -euo pipefail
app=$(realpath "$1")
out=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
exec "$here/../tests/support/own-xvfb" "-screen 0 1400x900x24" dbus-run-session -- \
    bash -c '
        set -euo pipefail
        source "$0/../tests/app/atspi_session.sh"
        atspi_start_program "$1" --trace "$work/reports.trace"
        /usr/bin/python3 "$0/user_action_traces.py" "$work/program.log" "$work/reports.trace" "$2"
        atspi_kill_program "$1" "user_action_traces"
    ' "$here" "$app" "$out"
