// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keys/function_keys.h"

#include "config/language.h"

namespace quillmar {

std::string_view functionKeyLanguageKey(int position) {
    // The check keeps a negative position from turning into a huge size_t index; position 3
    // returns FUNC_KEY_DESC4.
    if (position < 0 || position >= kFunctionKeyCount) {
        return {};
    }
    return kFunctionKeyLanguageKeys[static_cast<std::size_t>(position)];
}

std::string functionKeyName(int position) {
    const std::string_view key = functionKeyLanguageKey(position);
    // An empty key gives an empty name at once, without calling text.
    return key.empty() ? std::string{} : text(key);
}

}  // namespace quillmar
