// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/main_window/no_keyboard_prompt.h"

#include <cctype>
#include <cstdio>

#include "config/language.h"
#include "device/keyboard_access_problem.h"

namespace quillmar {

std::string reportKeyboardAccessProblem(HidBackend* backend) {
    if (backend == nullptr) {
        return {};
    }
    std::string hint = keyboardAccessProblem(*backend);
    if (!hint.empty()) {
        std::fprintf(stderr, "quillmar: %s\n", hint.c_str());
        std::fflush(stderr);
    }
    return hint;
}

std::string noKeyboardPrompt(HidBackend* backend) {
    std::string hint = reportKeyboardAccessProblem(backend);
    if (hint.empty()) {
        return text("MAIN_NO_DEVICE_PROMPT");
    }
    // The hint reads as a sentence of its own in the message box.
    hint.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(hint.front())));
    return hint + ".";
}

}  // namespace quillmar
