// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What one key does in one on-board profile: the 16-byte key function record of the settings
// image. Four blocks of 512 records (one per key index) follow the image's 64-byte header; blocks
// 0..2 are the keyboard's profiles.
//
// Record layout, little-endian:
//   0  u16 type   KeyFunctionType
//   2  u16 extra  cycle count of a Macro record written by the key-assignment dialog, the G-key
//                 identifier of any other record of a G-key slot, otherwise 0; nothing sent to
//                 the keyboard depends on it
//   4  i32 value  depends on the type (key code, macro identifier, list position, text offset)
//   8  u32 mark   the main window's key-marking mode keeps a 0/1 mark here
//  12  u32 spare  not interpreted
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace quillmar {

// Values other than the nine below can come from files; they are kept as they are.
enum class KeyFunctionType : std::uint16_t {
    Default = 0,        // the key keeps the keyboard's own function; value 0
    Disabled = 1,       // the key does nothing; value 0
    SingleKey = 2,      // another key, a modifier or a mouse action; value: key code
    LaunchProgram = 3,  // a program path is attached (a side text); the keyboard keeps the key
    Macro = 4,          // plays a macro; value: macro identifier 1..100
    StopMacro = 5,      // stops the macro being played; value 0
    TextBlock = 6,      // a text block is attached (a side text); the keyboard sends nothing
    Media = 7,          // a media action; value: position 0..17 in the media key list
    FunctionKey = 8,    // a keyboard function; value: position 0..10 in the function key list
};

inline constexpr std::size_t kKeyFunctionRecordSize = 16;
inline constexpr std::size_t kKeyFunctionRecordsPerBlock = 512;
inline constexpr std::size_t kKeyFunctionBlockSize =
    kKeyFunctionRecordSize * kKeyFunctionRecordsPerBlock;  // 8192
inline constexpr std::size_t kKeyFunctionBlockCount = 4;
inline constexpr std::size_t kKeyFunctionRecordCount =
    kKeyFunctionRecordsPerBlock * kKeyFunctionBlockCount;  // 2048

struct KeyFunctionRecord {
    KeyFunctionType type = KeyFunctionType::Default;
    std::uint16_t extra = 0;
    std::int32_t value = 0;
    std::uint32_t mark = 0;
    std::uint32_t spare = 0;

    bool operator==(const KeyFunctionRecord&) const = default;

    static KeyFunctionRecord fromBytes(std::span<const std::uint8_t, kKeyFunctionRecordSize> bytes);
    void toBytes(std::span<std::uint8_t, kKeyFunctionRecordSize> bytes) const;
};

// The records of one block, indexed by key index.
using KeyFunctionBlock = std::array<KeyFunctionRecord, kKeyFunctionRecordsPerBlock>;

KeyFunctionBlock keyFunctionBlockFromBytes(
    std::span<const std::uint8_t, kKeyFunctionBlockSize> bytes);
void keyFunctionBlockToBytes(const KeyFunctionBlock& block,
                             std::span<std::uint8_t, kKeyFunctionBlockSize> bytes);

// G-key identifiers, kept in the extra field of the records of the 18 G-key slots (key indices
// 256..273): slot 256 + n has 0x0301 + n for n < 9 and 0x1301 + n - 9 otherwise; 0 for every
// other key index.
std::uint16_t gKeyIdentifier(int keyIndex);

// Writes the G-key identifiers into the extra field of records 256..273.
void putGKeyIdentifiers(KeyFunctionBlock& block);

// A block of Default records with the G-key identifiers in place: what a block is reset to
// before a key table is decoded into it.
KeyFunctionBlock resetKeyFunctionBlock();

}  // namespace quillmar
