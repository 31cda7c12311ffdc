// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A macro as the PC keeps it: the fixed-size macro block of the settings image and of profile
// files (32512 bytes, little-endian).
//
//     0  500 bytes  name, UTF-16 with terminator (at most 249 characters)
//   500  u8         cycles, 1..255
//   501  u8         0
//   502  u16        new flag: 1 while the macro was created in the open key-assignment dialog
//   504  u16        0
//   506  u16        identifier 1..100, unique within the list; Macro key records hold it
//   508  u16        action count 0..4000
//   510  u16        0
//   512  4000 x 8   actions; those past the action count are 0
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "macros/macro_action.h"

namespace quillmar {

inline constexpr std::size_t kMacroBlockSize = 32512;  // 0x7F00
inline constexpr std::size_t kMacroNameBytes = 500;
inline constexpr std::size_t kMaxMacroNameLength = 249;  // characters, without terminator
inline constexpr std::size_t kMaxMacroActions = 4000;
inline constexpr std::size_t kMaxMacros = 100;
inline constexpr std::uint16_t kMaxMacroIdentifier = 100;
inline constexpr std::size_t kMacroIdentifierOffset = 506;

struct MacroBlock {
    std::u16string name;  // at most 249 characters, no terminator inside
    std::uint8_t cycles = 1;
    std::uint16_t newFlag = 0;
    std::uint16_t identifier = 0;
    std::vector<MacroAction> actions;  // at most 4000

    bool operator==(const MacroBlock&) const = default;

    // Reads a block of a file or of the settings image. The name ends at its first 0 and is cut
    // to 249 characters; the action count is cut to 4000; cycles 0 reads as 1 (the keyboard
    // plays a macro at least once); reserved bytes are not kept.
    static MacroBlock fromBytes(std::span<const std::uint8_t, kMacroBlockSize> bytes);

    // Writes all 32512 bytes: the name cut to 249 characters (and at a 0 inside it) with its
    // terminator, at most 4000 actions, every other byte 0.
    void toBytes(std::span<std::uint8_t, kMacroBlockSize> bytes) const;
};

// The name as the block stores it: up to its first 0, at most 249 characters.
std::u16string_view storedMacroName(std::u16string_view name);

// Conversions between the UTF-16 names of macro blocks and the program's UTF-8 texts. A name made
// from a text is cut to 249 characters.
std::u16string macroNameFromText(std::string_view utf8);
std::string macroNameText(std::u16string_view name);

}  // namespace quillmar
