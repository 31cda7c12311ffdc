// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/session/ui_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace quillmar {

void uiTrace(const std::string& event) {
    static const bool enabled = [] {
        const char* value = std::getenv("QUILLMAR_UI_TRACE");
        return value != nullptr && *value != '\0' && *value != '0';
    }();
    if (!enabled) {
        return;
    }
    // Monotonic milliseconds, comparable with the clock of a script that started the program.
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ms = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    std::fprintf(stderr, "quillmar-ui %lld %s\n", ms, event.c_str());
    std::fflush(stderr);
}

}  // namespace quillmar
