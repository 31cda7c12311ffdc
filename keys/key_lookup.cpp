// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keys/key_lookup.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "config/language.h"
#include "config/program_folder.h"
#include "config/system_language.h"
#include "config/text_format.h"
#include "keys/assignment_text.h"
#include "keys/key_code_table.h"
#include "keys/key_names.h"

namespace quillmar {
namespace {

// Resolves key names typed by the user to key codes, and turns key indices into the labels the key
// buttons show. keyCodeOfEnglishName tries the G-key form first. Otherwise it compares each key
// code table row's English text with the name, ignoring letter case, so the result does not depend
// on the language the messages use. keyIndexLabel handles three index ranges: table rows, G-key
// slots and any other index.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The English texts whatever language the messages use; the stored choice is not touched.
const LanguageTexts& englishTexts() {
    // Built on the first call and kept for the life of the process, so later lookups reuse the
    // loaded English texts.
    static const LanguageTexts texts(LanguageSetup{programFolder(), UserRegistryKey{},
                                                   systemDefaultLanguageId, kLanguageEnglish});
    return texts;
}

// The n of "G<n>" for a G key; nothing for any other text.
std::optional<int> gKeyNumber(std::string_view name) {
    // A lone "G" or any other first letter fails here; "g7" passes because the letter's case is
    // ignored.
    if (name.size() < 2 || (name[0] != 'G' && name[0] != 'g')) {
        return std::nullopt;
    }
    int n = 0;
    const char* end = name.data() + name.size();
    const auto [stop, error] = std::from_chars(name.data() + 1, end, n);
    // from_chars must use up the rest of the text: "G1x" stops before 'x' and fails, and "G+3"
    // fails because from_chars rejects a sign. Leading zeros pass, so "G07" gives 7.
    if (error != std::errc{} || stop != end || n < 1 || n > kGKeyCount) {
        return std::nullopt;
    }
    return n;
}

}  // namespace

std::optional<KeyCode> keyCodeOfEnglishName(std::string_view name) {
    if (const std::optional<int> n = gKeyNumber(name)) {
        return gKeyCode(*n);
    }
    const LanguageTexts& english = englishTexts();
    for (int index = 0; index < kKeyCodeTableRows; ++index) {
        const KeyCodeRow& row = keyCodeTable()[static_cast<std::size_t>(index)];
        if (row.empty() || row.languageKey.empty()) {
            continue;
        }
        const std::string rowName = english.text(row.languageKey);
        // Without the empty check, an empty name would match the first row whose English text is
        // missing.
        if (!rowName.empty() && sameIgnoringCase(rowName, name)) {
            // The first matching row wins, so when two rows share an English name the lower index
            // is returned.
            return keyCodeOfIndex(index);
        }
    }
    return std::nullopt;
}

std::string keyIndexLabel(int keyIndex) {
    if (keyIndex >= 0 && keyIndex < kKeyCodeTableRows) {
        return keyName(keyCodeOfIndex(keyIndex));
    }
    // The slot at kFirstGKeyIndex gives G1, the next slot G2, and so on.
    if (keyIndex >= kFirstGKeyIndex && keyIndex < kFirstGKeyIndex + kGKeyCount) {
        return gKeyLabel(keyIndex - kFirstGKeyIndex + 1);
    }
    // Every other index, negatives included, shows the UNKNOWN_KEY text with the index filled in.
    return formatLanguageText(text("UNKNOWN_KEY"), static_cast<std::int64_t>(keyIndex));
}

}  // namespace quillmar
