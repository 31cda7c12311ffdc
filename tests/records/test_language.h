// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Language texts for the tests: an English language file with the given "TEXT" lines in a fresh
// program folder, independent of the user's registry and locale.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "config/language.h"

namespace quillmar::test {

class TestLanguage {
public:
    explicit TestLanguage(const std::string& textLines) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmar-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        std::ofstream(folder_ / "Lang0409.ini") << "[TEXT]\n" << textLines;
    }
    ~TestLanguage() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    TestLanguage(const TestLanguage&) = delete;
    TestLanguage& operator=(const TestLanguage&) = delete;

    LanguageTexts texts() const {
        return LanguageTexts(LanguageSetup{folder_, UserRegistryKey{},
                                           [] { return std::uint16_t{kLanguageEnglish}; },
                                           std::nullopt});
    }

private:
    std::filesystem::path folder_;
};

}  // namespace quillmar::test
