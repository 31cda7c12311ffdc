// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The function key list: 11 keyboard functions. A function-key assignment stores the position
// 0..10; the keyboard alone decides what each does. Position n is named by the language text
// "FUNC_KEY_DESC<n+1>".
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quillmar {

inline constexpr int kFunctionKeyCount = 11;

inline constexpr std::array<std::string_view, kFunctionKeyCount> kFunctionKeyLanguageKeys{
    "FUNC_KEY_DESC1", "FUNC_KEY_DESC2",  "FUNC_KEY_DESC3", "FUNC_KEY_DESC4",
    "FUNC_KEY_DESC5", "FUNC_KEY_DESC6",  "FUNC_KEY_DESC7", "FUNC_KEY_DESC8",
    "FUNC_KEY_DESC9", "FUNC_KEY_DESC10", "FUNC_KEY_DESC11"};

// The language key of a position; empty outside 0..10.
std::string_view functionKeyLanguageKey(int position);

// The display name of a position in the current language; empty outside 0..10.
std::string functionKeyName(int position);

}  // namespace quillmar
