// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The macro page's record-delays option, kept in the application's profile strings: section
// "PROFILES", entry "RecordDelays", value "1" (keep the measured delays) or "0" (50 ms for every
// recorded action). Missing, and any value but 1, read as 0.
//
// Earlier versions named the entry by the language text "MACRO_ACTION_RECORD_DELAY", so it
// differed per language. While "RecordDelays" is missing, an entry under either language's text
// is read instead; writing stores "RecordDelays".
#pragma once

#include <string_view>

namespace quillmar {

class AppProfileStore;
class LanguageTexts;

inline constexpr std::string_view kRecordDelaysEntry = "RecordDelays";
// The language text that named the entry before.
inline constexpr std::string_view kRecordDelaysEntryKey = "MACRO_ACTION_RECORD_DELAY";

bool readRecordDelaysOption(const AppProfileStore& store, const LanguageTexts& texts);
bool readRecordDelaysOption(const AppProfileStore& store);

// False when the value could not be written.
bool writeRecordDelaysOption(const AppProfileStore& store, bool recordDelays);

}  // namespace quillmar
