// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The language chosen in Button Menu 1139: stored as "dwLanguageId" of the per-user registry key
// and used from the next lookup on, so the window can relabel itself at once with
// WM_MAIN_LANGUAGE and the index returned here. No restart is needed.
#pragma once

#include <cstdint>

namespace quillmar {

// 0x0409 (English) or 0x040E (Simplified Chinese); any other identifier is refused (-1).
// Returns the language index (0 Chinese, 1 English) the texts now use.
int chooseLanguage(std::uint32_t languageId);

}  // namespace quillmar
