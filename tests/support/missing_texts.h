// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Language lookups that found no text. Every lookup of the program that would read "#Error" is
// recorded here while the test environment runs, and a test that leaves one behind fails (the
// check runs after each test). A test that looks up a missing key on purpose takes the record
// and checks it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quillmar::testing {

// Installs the hook in shell/language and the check after each test (the test mains call it).
void installMissingTextCheck();

// The hook installMissingTextCheck() installs (for a test that replaced it to put it back).
void recordMissingText(const std::filesystem::path& file, std::string_view section,
                       std::string_view key);

// The missing lookups since the last call, each as "<file name> [SECTION] KEY", and forgets them.
std::vector<std::string> takeMissingTexts();

}  // namespace quillmar::testing
