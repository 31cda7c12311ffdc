#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# quillmar-cli through the running desktop program's D-Bus service, against the same keyboard
# opened directly. Runs inside dbus-run-session (a private session bus) with Qt's offscreen
# platform:
#   service_route_test.sh QUILLMAR QUILLMAR_CLI
# The program runs on a simulated keyboard kept in a state file. quillmar-cli without --simulate
# finds no keyboard of its own (an empty sysfs tree), so everything it does while the program
# runs went through the service; `quillmar-cli --simulate=STATE_FILE` is the direct path to the
# same keyboard (it takes the keyboard lock, as the program does around its command groups).
# Every difference is reported; the exit code is the number of failed checks (at most 100).
set -uo pipefail
if [ $# -ne 2 ]; then
    echo "usage: service_route_test.sh QUILLMAR QUILLMAR_CLI" >&2
    exit 2
fi
app=$1
cli=$2
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    echo "service_route_test.sh: no session bus; run it inside dbus-run-session" >&2
    exit 2
fi

work=$(mktemp -d)
program=
cleanup() {
    if [ -n "$program" ]; then
        kill "$program" 2>/dev/null
        wait "$program" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config
export XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache XDG_STATE_HOME=$work/state
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/Tarnel TK7400QX" "$XDG_DATA_HOME" \
    "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$work/no-sysfs"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[Values]\ndwLanguageId=dword:00000409\n' >"$XDG_CONFIG_HOME/Tarnel TK7400QX/registry.ini"
export QT_QPA_PLATFORM=offscreen QUILLMAR_UI_TRACE=1 QUILLMAR_NAMED_EVENTS=0
export QUILLMAR_SESSION_WATCH=0 ASAN_OPTIONS=detect_leaks=0
# quillmar-cli's own search finds no keyboard: only the service reaches one.
export QUILLMAR_SYSFS_ROOT=$work/no-sysfs
state=$work/keyboard.state
cd "$work" || exit 1

failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# run NAME ARG...: quillmar-cli with the arguments; $work/NAME.out, NAME.err and NAME.code.
run() {
    local name=$1
    shift
    "$cli" "$@" >"$work/$name.out" 2>"$work/$name.err"
    echo $? >"$work/$name.code"
}
code() { cat "$work/$1.code"; }
out() { cat "$work/$1.out"; }

# expect NAME CODE ARG...: runs quillmar-cli and checks its exit code.
expect() {
    local name=$1 wanted=$2
    shift 2
    run "$name" "$@"
    if [ "$(code "$name")" != "$wanted" ]; then
        fail "quillmar-cli $* exited with $(code "$name"), not $wanted:
$(out "$name")
$(cat "$work/$name.err")"
        return 1
    fi
}

# expect_output NAME TEXT: the standard output of run NAME is exactly TEXT (and a line break).
expect_output() {
    if [ "$(out "$1")" != "$2" ]; then
        fail "$1 printed
$(out "$1")
instead of
$2"
    fi
}

# same NAME ARG...: through the service and directly, exit code 0 and the same standard output.
same() {
    local name=$1
    shift
    expect "$name.service" 0 "$@"
    expect "$name.direct" 0 "--simulate=$state" "$@"
    if ! cmp -s "$work/$name.service.out" "$work/$name.direct.out"; then
        fail "quillmar-cli $* printed through the service:
$(out "$name.service")
and directly:
$(out "$name.direct")"
    fi
}

property() {
    busctl --user get-property example.quillmar.Quillmar /example/quillmar/Quillmar \
        example.quillmar.Quillmar.Keyboard1 "$1" 2>/dev/null
}

# Without the program: nobody owns the name, the command goes direct and finds no keyboard.
expect no-program 3 report-rate 3
expect usage 2 report-rate 9

# A keyboard whose profiles differ: profile 1 active, its own lighting and report rate.
expect seed-lighting-0 0 "--simulate=$state" lighting --brightness 7
expect seed-profile 0 "--simulate=$state" profile 1
expect seed-rate 0 "--simulate=$state" report-rate 2
expect seed-lighting-1 0 "--simulate=$state" lighting --effect 5 --speed 9 --brightness 20 \
    --colour 0A0B0C

"$app" "--simulate=$state" >"$work/program.log" 2>&1 &
program=$!
ready=
for _ in $(seq 1 600); do
    if [ "$(property Connected)" = "b true" ] && [ "$(property ActiveProfile)" = "i 1" ]; then
        ready=1
        break
    fi
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$ready" ]; then
    echo "FAILED: the program did not offer its service with the keyboard connected in 60 s" \
        "(Connected: '$(property Connected)', ActiveProfile: '$(property ActiveProfile)')" >&2
    cat "$work/program.log" >&2
    exit 1
fi

# What is shown, through the service and directly.
same info info
same info-json info --json
same profile profile
same profile-json profile --json
same rate report-rate
same rate-json report-rate --json
same lighting lighting
same lighting-json lighting --json
expect_output profile.service "Active profile: 1"
expect_output rate.service "Report rate of profile 1: 2"
expect_output lighting.service \
    "Profile 1: effect 5 (Breathing), brightness 20, speed 9, direction 0, multicolour off, colour 0A0B0C, report rate 2"

# --direct and --trace open the keyboard themselves: there is none for them.
expect direct 3 --direct report-rate 3
expect trace 3 --trace "$work/reports.txt" report-rate
# Usage errors come first, exit code 2, as ever.
expect usage-service 2 profile 4
expect usage-lighting 2 lighting --brightness 25

# Changes through the service, then read directly from the keyboard.
expect set-rate 0 report-rate 3
expect_output set-rate "Report rate of profile 1 set to 3"
expect set-rate-direct 0 "--simulate=$state" report-rate
expect_output set-rate-direct "Report rate of profile 1: 3"
expect set-profile 0 profile 2
expect_output set-profile "Active profile set to 2"
expect set-profile-direct 0 "--simulate=$state" profile
expect_output set-profile-direct "Active profile: 2"
expect set-lighting 0 lighting --brightness 12 --colour 102030 --speed 4 --json
expect_output set-lighting '{
  "profile": 2,
  "effect": 1,
  "brightness": 12,
  "speed": 4,
  "direction": 0,
  "multicolour": false,
  "colour": "102030",
  "report_rate": 0
}'
expect set-lighting-direct 0 "--simulate=$state" lighting --json
expect_output set-lighting-direct "$(out set-lighting)"
expect back-to-profile-1 0 --json profile 1
expect_output back-to-profile-1 '{
  "active_profile": 1
}'
same after-changes info --json

# A change made directly, then read through the service (ReadInfo reads the keyboard).
expect direct-change 0 "--simulate=$state" lighting --multicolour on --direction 255
same after-direct-change lighting --json

# Backups: the same report, and the same file, through the service and directly; a relative
# name is the file in the tool's working folder.
expect backup.service 0 backup service.fwc
expect backup.direct 0 "--simulate=$state" backup direct.fwc
if [ "$(sed s/service.fwc/FILE/ "$work/backup.service.out")" != \
    "$(sed s/direct.fwc/FILE/ "$work/backup.direct.out")" ]; then
    fail "backup printed through the service:
$(out backup.service)
and directly:
$(out backup.direct)"
fi
cmp -s "$work/service.fwc" "$work/direct.fwc" ||
    fail "the backup through the service differs from the direct one"
expect backup-json.service 0 backup --json "$work/service-2.fwc"
expect backup-json.direct 0 "--simulate=$state" backup --json "$work/direct-2.fwc"
if [ "$(sed s/service-2.fwc/FILE/ "$work/backup-json.service.out")" != \
    "$(sed s/direct-2.fwc/FILE/ "$work/backup-json.direct.out")" ]; then
    fail "backup --json printed through the service:
$(out backup-json.service)
and directly:
$(out backup-json.direct)"
fi
expect check-backup 0 check service.fwc
# A name without an extension is written as it is, as the direct path writes it.
expect backup-plain 0 backup plain
[ -f "$work/plain" ] || fail "backup plain did not write plain"
expect_output backup-plain "$(sed s/service.fwc/plain/ "$work/backup.service.out")"

# Restore: the same report through the service and directly, and the same keyboard after it.
expect restore.service 0 restore service.fwc
expect restore.direct 0 "--simulate=$state" restore service.fwc
if ! cmp -s "$work/restore.service.out" "$work/restore.direct.out"; then
    fail "restore printed through the service:
$(out restore.service)
and directly:
$(out restore.direct)"
fi
expect restore-json 0 restore --json service.fwc
expect restore-json-direct 0 "--simulate=$state" restore --json service.fwc
expect_output restore-json "$(out restore-json-direct)"
same after-restore info --json
# A file that fails the check is refused before anything is sent, with the direct path's words.
printf 'not a profile file' >"$work/bad.fwc"
expect refused.service 1 restore bad.fwc
expect refused.direct 1 "--simulate=$state" restore bad.fwc
cmp -s "$work/refused.service.err" "$work/refused.direct.err" ||
    fail "a refused file is reported differently through the service:
$(cat "$work/refused.service.err")"

# Without the program again: direct, no keyboard.
kill -TERM "$program"
wait "$program"
program_exit=$?
program=
[ "$program_exit" = 0 ] || fail "the program ended with $program_exit:
$(cat "$work/program.log")"
expect gone 3 report-rate 3
expect gone-info 3 info --json

if [ "$failures" -gt 0 ]; then
    echo "service_route_test.sh: $failures checks failed" >&2
    echo "--- the program's output:" >&2
    cat "$work/program.log" >&2
fi
exit $((failures > 100 ? 100 : failures))
