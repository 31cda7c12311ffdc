// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/process_wait.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace quillmar::testing {
namespace {

// Any status that is neither an exit nor a signal keeps the defaults: not exited, exit code -1 and
// signal 0.
ProcessEnd endOf(int status) {
    ProcessEnd end;
    if (WIFEXITED(status)) {
        end.exited = true;
        end.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        end.signal = WTERMSIG(status);
    }
    return end;
}

// True when the child ended within the bound.
bool waitForEnd(pid_t pid, std::chrono::milliseconds bound) {
    // A pidfd becomes readable when the process ends, which lets poll() wait on it without a sleep
    // loop.
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) {
        return false;  // treated as a child that did not end: it is killed and reaped
    }
    pollfd entry{fd, POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + bound;
    int ready = 0;
    // After an EINTR, poll() is retried with the time still left. For example, with a 300 ms bound
    // and an interrupt at 120 ms, the retry waits 180 ms. Past the deadline the timeout is 0, so
    // the retry is a single non-blocking check.
    do {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        ready = ::poll(&entry, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
    } while (ready < 0 && errno == EINTR);
    ::close(fd);
    // A timeout (0) and any error other than EINTR (negative) both count as not ended.
    return ready > 0;
}

}  // namespace

ProcessEnd waitForProcess(pid_t pid, std::chrono::milliseconds bound) {
    int status = 0;
    if (waitForEnd(pid, bound)) {
        // Reaps the child, which has already ended, and retries on EINTR so that the status is
        // filled in.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return endOf(status);
    }
    // Only when the child leads its own process group is the whole group killed. Otherwise the
    // signal would reach unrelated processes.
    if (::getpgid(pid) == pid) {
        ::kill(-pid, SIGKILL);
    }
    ::kill(pid, SIGKILL);
    // This blocking reap returns promptly after the SIGKILL, and its status names the signal that
    // ended the child.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ProcessEnd end = endOf(status);
    end.timedOut = true;
    return end;
}

}  // namespace quillmar::testing
