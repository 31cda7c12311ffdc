#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The D-Bus service of the real program on a private session bus, against its simulated keyboard:
# every method, property and error, and PropertiesChanged after the keyboard's own keys.
#   dbus_service_test.sh QUILLMAR QUILLMAR_CLI  (run inside tests/support/own-xvfb and
#   dbus-run-session)
set -euo pipefail
app=$1
cli=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
program=
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/Tarnel TK7400QX" "$XDG_DATA_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[Values]\ndwLanguageId=dword:00000409\n' >"$XDG_CONFIG_HOME/Tarnel TK7400QX/registry.ini"
export QUILLMAR_NAMED_EVENTS=0 QUILLMAR_SESSION_WATCH=0
unset QT_QPA_PLATFORM

"$app" "--simulate=$work/keyboard.state" >"$work/program.log" 2>&1 &
program=$!
status=0
/usr/bin/python3 "$here/dbus_service_drive.py" "$cli" "$work" || status=$?
[ $status -eq 0 ] || cat "$work/program.log" >&2
exit $status
