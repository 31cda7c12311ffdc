// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/main_window/no_keyboard_prompt.h"

#include <cstdio>

#include "config/language.h"
#include "config/text_format.h"
#include "device/hid/udev_rule_hint.h"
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
    if (reportKeyboardAccessProblem(backend).empty()) {
        return text("MAIN_NO_DEVICE_PROMPT");
    }
    // The window says it in the user's language; standard error keeps the device node too.
    return formatLanguageText(text("MAIN_NO_ACCESS_PROMPT"), kUdevRuleInstallCommand);
}

}  // namespace quillmar
