// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Display names of keys, from the language texts.
#pragma once

#include <string>

#include "keys/key_code.h"

namespace quillmar {

class LanguageTexts;

// The language text of the key's row. When the row has no language key, when its text is empty,
// or when the key index is 256 or more, the "UNKNOWN_KEY" text with the key code (decimal)
// filled into its one placeholder. Names have no length limit.
std::string keyName(KeyCode code, const LanguageTexts& texts);
std::string keyName(KeyCode code);  // with the process-wide language texts

// The language text of the row whose list index is listIndex; empty for indices outside 0..110
// and for rows without a language key.
std::string listEntryName(int listIndex, const LanguageTexts& texts);
std::string listEntryName(int listIndex);

}  // namespace quillmar
