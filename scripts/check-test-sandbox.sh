#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs every test (ctest) as a stranger's machine would, and checks that the tests keep to their
# sandbox: HOME points at an empty folder, the locale is German (LANG=de_DE.UTF-8), the XDG
# folders are unset (so anything that escaped would land in HOME), and settings of a desktop
# session that would change what a test sees are set (a Qt platform that opens real windows, a
# display, a data folder). ctest must pass and HOME must still be empty afterwards.
#
# Run as root, it checks again as an ordinary user (created when missing): root may read and
# write what a user may not, so both are checked. That user needs to read the source tree and
# the build tree's parent folders; it runs ctest on a copy of the build tree it owns, mounted
# over the tree (or, without mount namespaces, on the tree itself, handed over for the run).
#
#   scripts/check-test-sandbox.sh [BUILD_DIR] [-- CTEST_ARGS...]
#
# BUILD_DIR: a configured and built tree (default build/dev). CTEST_ARGS go to ctest (e.g. -j 2,
# -R regex). QUILLMAR_TEST_USER names the ordinary user (default quillmar-test).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/dev
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
    build=$1
    shift
fi
if [ $# -gt 0 ] && [ "$1" = "--" ]; then
    shift
fi
ctest_args=("$@")
if [ ! -f "$build/CTestTestfile.cmake" ]; then
    echo "check-test-sandbox: $build is not a built tree (configure and build it first)" >&2
    exit 2
fi
build=$(cd "$build" && pwd)
user=${QUILLMAR_TEST_USER:-quillmar-test}

scratch=()
cleanup() {
    if [ "${#scratch[@]}" -gt 0 ]; then
        rm -rf "${scratch[@]}"
    fi
}
trap cleanup EXIT

# check LABEL BUILD_TREE [RUN_AS...]: ctest in the hostile environment, then the HOME check.
check() {
    local label=$1 tree=$2
    shift 2
    local home
    home=$(mktemp -d /tmp/quillmar-empty-home-XXXXXX)
    scratch+=("$home")
    if [ $# -gt 0 ]; then
        chown "$user:" "$home"
    fi
    echo "check-test-sandbox: ctest as $label, HOME=$home, LANG=de_DE.UTF-8"
    local status=0
    run_ctest() {
        "$@" env -u LC_ALL -u LC_MESSAGES -u LANGUAGE \
            -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME \
            -u XDG_RUNTIME_DIR \
            HOME="$home" LANG=de_DE.UTF-8 QT_QPA_PLATFORM=xcb DISPLAY=:97 \
            QUILLMAR_DATA_DIR=/nonexistent QUILLMAR_UI_TRACE=1 \
            ctest --test-dir "$tree" --output-on-failure "${ctest_args[@]}" "${extra[@]}"
    }
    local extra=()
    run_ctest "$@" || status=$?
    # ctest's results land in the tree it ran on (for the ordinary user, the copy mounted over it).
    local failed_log=${results:-$tree}/Testing/Temporary/LastTestsFailed.log
    if [ "$status" -ne 0 ] && [ -s "$failed_log" ]; then
        # A sanitizer's own tracer can crash on a loaded machine after a test passed
        # ("Tracer caught signal 11"). Failed tests run once more, alone; a test that fails
        # twice fails the check, one that passes the second time is named here.
        local failed
        failed=$(cut -d: -f2 "$failed_log" | tr '\n' ' ')
        echo "check-test-sandbox: running the failed tests once more: $failed"
        extra=(--rerun-failed)
        status=0
        run_ctest "$@" || status=$?
        if [ "$status" -eq 0 ]; then
            echo "check-test-sandbox: WARNING: these tests failed once and passed when run again: $failed"
        fi
    fi
    if [ "$status" -ne 0 ]; then
        echo "check-test-sandbox: FAILED: ctest as $label failed (exit code $status)" >&2
        exit 1
    fi
    local left
    left=$(find "$home" -mindepth 1 | head -20)
    if [ -n "$left" ]; then
        echo "check-test-sandbox: FAILED: the tests wrote into HOME as $label:" >&2
        echo "$left" >&2
        exit 1
    fi
    echo "check-test-sandbox: ctest as $label passed and HOME is still empty"
}

if [ "$(id -u)" -ne 0 ]; then
    check "$(id -un)" "$build"
    exit 0
fi

# Tests of permission cases run a child as another user, and the ordinary user's run below reads
# the tree: a folder above it that others may not enter (`mktemp -d` makes them so) is opened for
# entering, not for reading its list.
folder=$(pwd)
while [ "$folder" != / ]; do
    if [ "$(( 0$(stat -c %a "$folder") & 1 ))" -eq 0 ]; then
        echo "check-test-sandbox: letting other users enter $folder (chmod o+x)"
        chmod o+x "$folder"
    fi
    folder=$(dirname "$folder")
done

check root "$build"

if ! id -u "$user" >/dev/null 2>&1; then
    echo "check-test-sandbox: creating the ordinary user $user"
    useradd --user-group --no-create-home --shell /usr/sbin/nologin "$user"
fi
uid=$(id -u "$user")
if [ "$uid" -eq 0 ]; then
    echo "check-test-sandbox: $user is root, not an ordinary user" >&2
    exit 2
fi
gid=$(id -g "$user")
as_user=(setpriv --reuid="$uid" --regid="$gid" --init-groups --reset-env)
# ctest and the test discovery write into the build tree, and the tests find their files by the
# tree's absolute path. Best: in a private mount namespace, a copy the user owns is mounted over
# the tree, so the paths stay and the tree itself is untouched. Where namespaces are not allowed
# (a container without CAP_SYS_ADMIN), the tree is handed to the user for the run and given back.
if unshare --mount --propagation private true 2>/dev/null; then
    copy=$(mktemp -d /tmp/quillmar-user-build-XXXXXX)
    scratch+=("$copy")
    cp -a "$build/." "$copy/"
    rm -rf "$copy/Testing"
    chown -R "$user:" "$copy"
    results=$copy
    check "ordinary user $user" "$build" \
        unshare --mount --propagation private -- \
        sh -c 'mount --bind "$1" "$2" || exit 1; shift 2; exec "$@"' bind "$copy" "$build" \
        "${as_user[@]}"
else
    owner=$(stat -c %u:%g "$build")
    give_back() {
        chown -R "$owner" "$build"
        cleanup
    }
    trap give_back EXIT
    echo "check-test-sandbox: no mount namespace here; $build belongs to $user for the run"
    chown -R "$user:" "$build"
    check "ordinary user $user" "$build" "${as_user[@]}"
fi
