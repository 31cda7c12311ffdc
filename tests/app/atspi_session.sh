# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The frame every AT-SPI test of the real program shares, sourced by them (inside
# tests/support/own-xvfb and dbus-run-session): a private folder for the user's settings, English
# texts, the session's accessibility bus, and the program on a simulated keyboard whose state file
# is $state and whose output (with its trace lines, which tell the drivers when a keyboard job is
# done) goes to $work/program.log.
#   atspi_start_program QUILLMAR [ARG...] starts the bus and the program ($program is its pid),
#                                        with the arguments after --simulate
#   atspi_kill_program QUILLMAR NAME     ends it with /Kill; fails, naming the test, if it stays
work=$(mktemp -d)
pids=()
atspi_cleanup() {
    # The program first, then the bus.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    rm -rf "$work"
}
trap atspi_cleanup EXIT

export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/Tarnel TK7400QX" "$XDG_DATA_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[Values]\ndwLanguageId=dword:00000409\n' >"$XDG_CONFIG_HOME/Tarnel TK7400QX/registry.ini"
export QUILLMAR_NAMED_EVENTS=0 QUILLMAR_SESSION_WATCH=0 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QUILLMAR_UI_TRACE=1
unset QT_QPA_PLATFORM
state=$work/keyboard.state

atspi_start_program() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    pids+=($!)
    "$1" "--simulate=$state" "${@:2}" >"$work/program.log" 2>&1 &
    program=$!
    pids+=($program)
}

# The state file is written as the program stops.
atspi_kill_program() {
    "$1" /Kill
    for _ in $(seq 1 300); do
        kill -0 "$program" 2>/dev/null || return 0
        sleep 0.05
    done
    echo "$2: the program did not end after /Kill" >&2
    return 1
}
