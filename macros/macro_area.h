// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard's macro memory (the macro area): all macros of the list in one compact form,
// little-endian.
//
// Header (16 bytes): u16 marker 0x55AA, u16 total length in bytes, u16 macro count N, u16 names
// flag (1 names included, 0 not), 8 bytes 0. Then N u16 offsets (from the start of the area) of
// the macro entries in list order, then the entries one after the other.
//
// Entry: u16 action count A, u8 cycles, u8 name length L in characters (0 without names),
// A encoded actions of 4 bytes, then (with names) the name's L UTF-16 characters, no terminator.
//
// Encoded action: u16 control word (bits 0-11 delay / 10, bits 12-14 the kind of the key's key
// table entry, bit 15 set for a press) and the entry's two bytes [a, b].
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "keys/key_table_entry.h"
#include "macros/macro_list.h"

namespace quillmar {

class LanguageTexts;

inline constexpr std::uint16_t kMacroAreaMarker = 0x55AA;
inline constexpr std::size_t kMacroAreaHeaderSize = 16;
inline constexpr std::size_t kMacroEntryHeaderSize = 4;
inline constexpr std::size_t kEncodedMacroActionSize = 4;
// The length and the offsets are 16-bit: no area is longer.
inline constexpr std::size_t kMaxMacroAreaLength = 0xFFFF;
inline constexpr std::uint16_t kMaxEncodedDelayUnits = 0xFFF;  // 40950 ms

// The delay the keyboard plays for a measured one: the nearest 10 ms step, at most 40950 ms.
// Recorded delays are kept so, so the action list shows what the keyboard will do.
constexpr std::uint32_t playableDelay(std::uint64_t ms) {
    const std::uint64_t steps = (ms + 5) / 10;
    return static_cast<std::uint32_t>(steps < kMaxEncodedDelayUnits ? steps * 10
                                                                    : kMaxEncodedDelayUnits * 10);
}

using MacroArea = std::vector<std::uint8_t>;

struct MacroAreaHeader {
    std::uint16_t length = 0;
    std::uint16_t count = 0;
    std::uint16_t namesFlag = 0;
};

// The header of an area that starts with the marker; nothing for anything else (fewer than 16
// bytes or another first word). The fields are as stored, not checked.
std::optional<MacroAreaHeader> readMacroAreaHeader(std::span<const std::uint8_t> area);

// 16 + 2N + sum(4 + 4 A_i), plus 2 L_i per macro with names; A_i counts at most 4000 actions and
// L_i at most 249 characters, as the area stores them.
std::size_t macroAreaLength(const MacroList& list, bool withNames);

enum class MacroAreaOutcome {
    WithNames,     // the area holds the names
    WithoutNames,  // only the form without names fits: warn "EXTRA_PROFILE_SPACE_TIGHT"
    TooLong,       // not even the form without names fits: "EXTRA_MACRO_TOO_LONG", send nothing
};

struct MacroAreaEncoding {
    MacroAreaOutcome outcome = MacroAreaOutcome::TooLong;
    MacroArea area;  // empty when TooLong
};

// The language key of the message that goes with an outcome; empty for WithNames.
std::string_view macroAreaMessageKey(MacroAreaOutcome outcome);

// Encodes the list for a keyboard with macroSpace bytes of macro memory: with names when that
// form fits, without names when only that one fits, or fails. A form longer than the 16-bit
// length field can describe never fits, whatever the macro space.
MacroAreaEncoding encodeMacroArea(const MacroList& list, int macroSpace);

// The area of the list in the chosen form. The caller makes sure that it fits the 16-bit length
// (macroAreaLength <= kMaxMacroAreaLength); an empty area is returned when it does not.
MacroArea writeMacroArea(const MacroList& list, bool withNames);

struct EncodedMacroAction {
    std::uint16_t control = 0;
    std::uint8_t a = 0;
    std::uint8_t b = 0;

    bool operator==(const EncodedMacroAction&) const = default;
};

// The key table entry that a macro action's key stands for: keyboard page kind 2 with
// [1, modifier bit] or [2, usage], consumer kind 3 and generic desktop kind 4 with the usage low
// byte first, mouse kind 1 with [1, 0x01/0x02/0x04] or [5, 0x01/0xFF], none kind 0 [0, 0].
KeyTableEntry macroActionEntry(KeyCode key);

// Delays above 40950 ms keep the largest delay the area can hold instead of wrapping.
EncodedMacroAction encodeMacroAction(const MacroAction& action);
MacroAction decodeMacroAction(EncodedMacroAction encoded);

// The macro list of an area read from the keyboard. Macro i gets the identifier i + 1, the new
// flag 0, the entry's cycles (0 reads as 1, as in MacroBlock::fromBytes), its actions (at most 4000
// are taken) and its name (cut to 249 characters) or, for an entry without a name, the prefix
// followed by i + 1 ("%s%d"). An area that does not start with the marker decodes as no macros, and
// so does one whose length, count, offsets, action counts or name lengths do not fit inside it (or
// its count exceeds 100).
MacroList decodeMacroArea(std::span<const std::uint8_t> area, std::u16string_view namePrefix);
MacroList decodeMacroArea(std::span<const std::uint8_t> area, const LanguageTexts& texts);
MacroList decodeMacroArea(std::span<const std::uint8_t> area);

}  // namespace quillmar
