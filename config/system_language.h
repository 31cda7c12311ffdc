// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The system's default language as a Windows language identifier, taken from the POSIX locale of
// messages: the first non-empty of LC_ALL, LC_MESSAGES and LANG, e.g. "en_GB.UTF-8" -> 0x0809,
// "zh_CN.UTF-8" -> 0x0804. "C" and "POSIX" count as US English (0x0409).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillmar {

// The identifier of a locale name ("ll", "ll_CC", with optional ".codeset" and "@modifier");
// a known language with an unknown country gives the language's default identifier; an unknown
// language gives 0.
std::uint16_t languageIdOfLocale(std::string_view locale);

// The locale name that decides the language of messages ("" when none is set).
std::string messagesLocale();

// languageIdOfLocale(messagesLocale()), with an unset locale counting as "C".
std::uint16_t systemDefaultLanguageId();

}  // namespace quillmar
