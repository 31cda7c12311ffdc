// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Permission cases (open a read-only file, write into a read-only folder) mean nothing to root,
// who may do both. These run the case in a forked child that is never root: a root test process
// makes the child give up root for an unprivileged user id first, so the case tests what it says
// on every machine, CI (root) included.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

namespace quillmar::testing {

// The user and group the child takes when the test runs as root ("nobody" on Debian).
inline constexpr uid_t kUnprivilegedId = 65534;

// When this process is root: gives `path` and everything below it to kUnprivilegedId, so the
// child reaches the test's files as their owner and only their permission bits stand in its way.
// Nothing otherwise. False when that failed.
bool handToUnprivilegedUser(const std::filesystem::path& path);

struct UnprivilegedRun {
    bool finished = false;  // the child gave up root (when it had it), ran `body` and reported
    bool result = false;    // what `body` returned
    std::string problem;    // why it did not finish
};

// Runs `body` in a forked child that is not root and reports what it returned. The body must not
// use GoogleTest assertions (they would end with the child); it returns what the test checks.
// Call it while the test process runs no other thread. The child is given a minute at most.
UnprivilegedRun runUnprivileged(const std::function<bool()>& body);

}  // namespace quillmar::testing
