// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/unprivileged.h"

#include <grp.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "tests/support/process_wait.h"

namespace quillmar::testing {
namespace {

// The one bound serves twice: as the poll timeout for the child's byte, and as the wait for the
// child to end once that byte arrived.
constexpr auto kChildBound = std::chrono::minutes(1);

// What the child writes on the pipe.
constexpr char kTrue = 'T';
constexpr char kFalse = 'F';
// Sent instead of running the body, so the parent can tell a failed drop of root from a body that
// returned false.
constexpr char kStillRoot = 'R';

// A process that is not root has nothing to give up and counts as done. Groups go first, then the
// group id, then the user id, because once the user id is no longer 0 the process may no longer
// change its groups or group id.
bool dropRoot() {
    if (::geteuid() != 0) {
        return true;
    }
    if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 ||
        ::setuid(kUnprivilegedId) != 0) {
        return false;
    }
    // Given up for good: root can't be taken back.
    return ::geteuid() == kUnprivilegedId && ::setuid(0) != 0;
}

}  // namespace

bool handToUnprivilegedUser(const std::filesystem::path& path) {
    if (::geteuid() != 0) {
        return true;
    }
    // lchown changes a symbolic link itself, not its target, so a link in the tree never hands
    // over a file outside it.
    if (::lchown(path.c_str(), kUnprivilegedId, kUnprivilegedId) != 0) {
        return false;
    }
    std::error_code ec;
    // symlink_status keeps a link to a folder from being walked as a folder; any other file needs
    // only the chown above.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) {
        return true;
    }
    // Any error from the iterator ends the loop and becomes the false returned below.
    for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (::lchown(it->path().c_str(), kUnprivilegedId, kUnprivilegedId) != 0) {
            return false;
        }
    }
    return !ec;
}

UnprivilegedRun runUnprivileged(const std::function<bool()>& body) {
    UnprivilegedRun run;
    int channel[2];
    if (::pipe(channel) != 0) {
        run.problem = "no pipe to the child";
        return run;
    }
    // Per the header, the test process must run no other thread here, since the child starts with
    // only the forking thread.
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        run.problem = "fork failed";
        return run;
    }
    if (pid == 0) {
        ::close(channel[0]);
        // The body runs only after root was given up. The exit status is always 0, so this byte is
        // the only result, and _exit skips the parent's atexit and GoogleTest teardown.
        const char answer = !dropRoot() ? kStillRoot : (body() ? kTrue : kFalse);
        [[maybe_unused]] const auto written = ::write(channel[1], &answer, 1);
        ::_exit(0);
    }
    ::close(channel[1]);
    char answer = 0;
    ssize_t got = 0;
    pollfd entry{channel[0], POLLIN, 0};
    int ready = 0;
    do {
        // kChildBound / 1 ms gives 60000 ms. A poll interrupted by a signal is started again with
        // the full bound.
        ready = ::poll(&entry, 1, static_cast<int>(kChildBound / std::chrono::milliseconds(1)));
    } while (ready < 0 && errno == EINTR);
    if (ready > 0) {
        got = ::read(channel[0], &answer, 1);
    }
    ::close(channel[0]);
    // A child that said nothing within the bound is not waited for again.
    const ProcessEnd end = waitForProcess(
        pid, ready > 0 ? std::chrono::milliseconds(kChildBound) : std::chrono::milliseconds(0));
    // Covers both a poll that timed out (got stays 0) and a child that closed the pipe without
    // writing (read returns 0).
    if (got != 1) {
        run.problem = end.timedOut ? "the child did not report within a minute and was killed"
                                   : "the child ended without reporting (signal " +
                                         std::to_string(end.signal) + ")";
        return run;
    }
    if (answer == kStillRoot) {
        run.problem = "the child could not give up root";
        return run;
    }
    run.finished = true;
    run.result = answer == kTrue;
    return run;
}

}  // namespace quillmar::testing
