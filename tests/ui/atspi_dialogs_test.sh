#!/usr/bin/env bash
# The real program's profile manager and firmware update dialog under a virtual X server with its
# own D-Bus session and AT-SPI bus, driven through the accessibility interface: the profile
# manager opened from its button lists the three profiles and makes the checked one active, and
# `quillmar /Update` opens the firmware update dialog of the running program. After `/Kill` the
# simulated keyboard's state file holds active profile 2. Every visible control has a name.
#   atspi_dialogs_test.sh QUILLMAR  (inside tests/support/own-xvfb and dbus-run-session)
# With SHOTS=folder set, screenshots of both dialogs are written there.
set -euo pipefail
app=$1
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/Tarnel TK7400QX" "$XDG_DATA_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[Values]\ndwLanguageId=dword:00000409\n' > "$XDG_CONFIG_HOME/Tarnel TK7400QX/registry.ini"
export QUILLMAR_NAMED_EVENTS=0 QUILLMAR_SESSION_WATCH=0 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset QT_QPA_PLATFORM

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
state=$work/keyboard.state
"$app" "--simulate=$state" >"$work/program.log" 2>&1 &
program=$!
pids+=($program)

status=0
/usr/bin/python3 "$here/atspi_dialogs_drive.py" profiles || status=$?
if [ $status -eq 0 ]; then
    # The command of another start: the running program opens its dialog, the sender ends.
    "$app" /Update || status=$?
fi
if [ $status -eq 0 ]; then
    /usr/bin/python3 "$here/atspi_dialogs_drive.py" update || status=$?
fi
if [ $status -eq 0 ]; then
    "$app" /Kill
    for _ in $(seq 1 300); do
        kill -0 "$program" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$program" 2>/dev/null; then
        echo "atspi dialogs test: the program did not end after /Kill" >&2
        status=1
    else
        /usr/bin/python3 "$here/atspi_dialogs_drive.py" --check "$state" || status=$?
    fi
fi
[ $status -eq 0 ] || cat "$work/program.log" >&2
exit $status
