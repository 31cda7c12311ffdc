// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs a piece of work in a child process whose address space may grow by a bounded number of
// bytes only, so a test can show that a decoder's memory follows its input. Under
// AddressSanitizer, whose shadow memory makes address-space limits meaningless, the work runs
// with no limit and only its result counts.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <functional>

namespace quillmar::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressLimitsWork = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressLimitsWork = false;
#else
inline constexpr bool kAddressLimitsWork = true;
#endif
#else
inline constexpr bool kAddressLimitsWork = true;
#endif

// Exit code of the child: 0 the work returned true within the bound, 1 it returned false,
// 2 it ran out of memory (std::bad_alloc), other values or a signal as they came.
inline int runWithinMemory(std::size_t extraBytes, const std::function<bool()>& work) {
    const pid_t child = ::fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        if (kAddressLimitsWork) {
            std::size_t pages = 0;
            std::ifstream("/proc/self/statm") >> pages;  // the address space in use now
            const rlim_t limit =
                pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) + extraBytes;
            const rlimit bound{limit, limit};
            ::setrlimit(RLIMIT_AS, &bound);
        }
        int code = 1;
        try {
            code = work() ? 0 : 1;
        } catch (const std::bad_alloc&) {
            code = 2;
        }
        ::_exit(code);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace quillmar::testing
