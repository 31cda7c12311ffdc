// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The help page in the window's language: "index.html" (English) or "index_zh_CN.html" (Chinese)
// of the help folder; a Chinese page that is missing falls back to the English one.
#pragma once

#include <filesystem>

namespace quillmar {

inline constexpr const char* kHelpPageEnglish = "index.html";
inline constexpr const char* kHelpPageChinese = "index_zh_CN.html";

std::filesystem::path helpPage(const std::filesystem::path& helpFolder, int languageIndex);

}  // namespace quillmar
