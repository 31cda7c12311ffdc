// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/main_window/help_page.h"

#include <system_error>

namespace quillmar {

std::filesystem::path helpPage(const std::filesystem::path& helpFolder, int languageIndex) {
    // Any index but 1 (English) tries the Chinese page first. The error_code overload makes a
    // failed check count as a missing file instead of throwing.
    if (languageIndex != 1) {
        std::error_code error;
        const std::filesystem::path chinese = helpFolder / kHelpPageChinese;
        if (std::filesystem::is_regular_file(chinese, error)) {
            return chinese;
        }
    }
    return helpFolder / kHelpPageEnglish;
}

}  // namespace quillmar
