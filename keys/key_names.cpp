// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keys/key_names.h"

#include "config/language.h"
#include "config/text_format.h"
#include "keys/key_code_table.h"

namespace quillmar {

// Turns key codes and list positions into display names from a LanguageTexts. keyName falls back
// to the formatted UNKNOWN_KEY text. listEntryName returns an empty string for unknown positions
// and for rows without a language key. The overloads without texts use the process-wide texts from
// languageTexts().
std::string keyName(KeyCode code, const LanguageTexts& texts) {
    const int index = keyIndexOf(code);
    if (index < kKeyCodeTableRows) {
        const KeyCodeRow& row = keyCodeRowOf(code);
        if (!row.languageKey.empty()) {
            std::string name = texts.text(row.languageKey);
            if (!name.empty()) {
                return name;
            }
        }
    }
    return formatLanguageText(texts.text("UNKNOWN_KEY"), static_cast<std::int64_t>(code));
}

std::string keyName(KeyCode code) {
    return keyName(code, *languageTexts());
}

std::string listEntryName(int listIndex, const LanguageTexts& texts) {
    const KeyCode code = keyCodeOfListIndex(listIndex);
    if (code == kNoKey) {
        return {};
    }
    const KeyCodeRow& row = keyCodeRowOf(code);
    return row.languageKey.empty() ? std::string{} : texts.text(row.languageKey);
}

std::string listEntryName(int listIndex) {
    return listEntryName(listIndex, *languageTexts());
}

}  // namespace quillmar
