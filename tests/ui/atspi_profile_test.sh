#!/usr/bin/env bash
# The real program under a virtual X server with its own D-Bus session and AT-SPI bus, driven the
# way a screen reader user would: through its accessibility interface. It clicks "Profile 2" and
# "500 Hz", ends with `quillmar /Kill`, and the simulated keyboard's state file must then hold
# active profile 1 and report rate 2 for it. Every visible control must have a name.
#   atspi_profile_test.sh QUILLMAR  (run inside tests/support/own-xvfb and dbus-run-session)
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
# The trace lines tell the driver when a keyboard job is done.
export QUILLMAR_UI_TRACE=1
unset QT_QPA_PLATFORM

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
state=$work/keyboard.state
"$app" "--simulate=$state" >"$work/program.log" 2>&1 &
program=$!
pids+=($program)

status=0
/usr/bin/python3 "$here/atspi_drive.py" "$work/program.log" || status=$?
if [ $status -eq 0 ]; then
    # /Kill ends the running program; the state file is written as it stops.
    "$app" /Kill
    for _ in $(seq 1 300); do
        kill -0 "$program" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$program" 2>/dev/null; then
        echo "atspi test: the program did not end after /Kill" >&2
        status=1
    else
        /usr/bin/python3 "$here/atspi_drive.py" --check "$state" || status=$?
    fi
fi
[ $status -eq 0 ] || cat "$work/program.log" >&2
exit $status
