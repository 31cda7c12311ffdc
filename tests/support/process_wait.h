// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Waiting for a child process with a hard bound, without polling: the process's pidfd is waited
// on with poll(), so the wait ends the moment the child does.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>

namespace quillmar::testing {

struct ProcessEnd {
    bool exited = false;  // ended by exit(), with `exitCode`
    int exitCode = -1;
    int signal = 0;         // the signal that ended it, when it did not exit
    bool timedOut = false;  // still running at the bound: it was killed (its process group too
                            // when it leads one)
};

// Waits for the child `pid` to end, at most `bound`; a child still running then is killed with
// SIGKILL and reaped. Every wait for a process in the tests goes through here.
ProcessEnd waitForProcess(pid_t pid, std::chrono::milliseconds bound);

}  // namespace quillmar::testing
