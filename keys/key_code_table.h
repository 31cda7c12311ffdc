// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key code table: 256 rows indexed by key index 0..255. A row gives the key's position in the
// assignable key list, a short English name that identifies the row, the key's HID usage byte
// and the language key of its display name. Rows without a key are empty.
//
// Usage byte: keyboard-page usage for ordinary keys; 0x81-0x83 Power, Sleep, Wake (generic
// desktop); 0xC0-0xD5 consumer actions (0xC0 + i is entry i of the consumer usage table);
// 0xF1-0xF5 mouse pseudo keys; 0 no usage.
//
// Two rows describe Right Shift (54 and 182, both list index 103) and two share usage 0x48
// (Pause 69, Break 198); searches take the first row, so they find 54 and Pause.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "keys/key_code.h"

namespace quillmar {

inline constexpr std::uint16_t kNotInKeyList = 0x8000;  // a key that the list does not offer
inline constexpr std::uint16_t kEmptyRow = 0xFFFF;      // no key at this index
inline constexpr int kAssignableKeyCount = 111;         // list indices 0..110

struct KeyCodeRow {
    std::uint16_t listIndex = kEmptyRow;
    std::string_view plainName;
    std::uint8_t usage = 0;
    std::string_view languageKey;  // empty when the key has no display name of its own

    bool empty() const { return listIndex == kEmptyRow; }
    bool inKeyList() const { return listIndex < kAssignableKeyCount; }
};

const std::array<KeyCodeRow, kKeyCodeTableRows>& keyCodeTable();

// The row of a key code; an empty row for codes whose key index is outside 0..255.
const KeyCodeRow& keyCodeRowOf(KeyCode code);

// The key of the first row whose list index is listIndex; no key for indices outside 0..110.
KeyCode keyCodeOfListIndex(int listIndex);

// The list index of the key's row: 0..110 for keys of the assignable list, kNotInKeyList or more
// for other keys, kEmptyRow for codes without a row.
std::uint16_t listIndexOf(KeyCode code);

}  // namespace quillmar
