// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A profile's key table, the form in which the keyboard stores the key function records of one
// profile: one three-byte entry per physical key position, in the keyboard's own order (126
// positions on the 0x0C45/0x7903 controller, 128 on the 0x320F/0x505B one). The default key
// table read from the keyboard says which key sits at each position; a position whose default
// entry names no key is never changed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "keys/key_function_record.h"
#include "keys/key_table_entry.h"

namespace quillmar {

// Key table buffers are 512 bytes whatever the controller; a table uses 3 bytes per position.
inline constexpr std::size_t kKeyTableBufferSize = 512;
inline constexpr int kMaxKeyPositions = static_cast<int>(kKeyTableBufferSize / kKeyTableEntrySize);

using KeyTable = std::array<std::uint8_t, kKeyTableBufferSize>;

// The entry a SingleKey record with this value builds: [2, 1, bit] for the eight modifier keys,
// [1, 5, 0x01 / 0xFF] for the wheel, [1, 1, 0x01 / 0x02 / 0x04] for the mouse buttons, else
// [2, 2, u] with the key's keyboard-page usage u, or [2, 2, 0] when it has none.
KeyTableEntry singleKeyEntry(std::int32_t value);

// The entry that a record builds at a position whose default entry is defaultEntry.
// macroIdentifiers are the identifiers of the macro list in list order: a Macro record plays the
// macro at the position of its identifier, or macro 0 when no macro has it.
KeyTableEntry entryOfRecord(const KeyFunctionRecord& record, KeyTableEntry defaultEntry,
                            std::span<const std::uint16_t> macroIdentifiers);

// Builds one profile's key table: a copy of the default key table (as many bytes as it has, up
// to 512; the rest 0) in which every position p < keyPositions whose default entry names a key
// gets the entry of that key's record in the block. Positions beyond the default table are left
// alone.
KeyTable buildKeyTable(const KeyFunctionBlock& records,
                       std::span<const std::uint16_t> macroIdentifiers,
                       std::span<const std::uint8_t> defaultKeyTable, int keyPositions);

// The record that an entry read from the keyboard stands for (type and value only); Disabled for
// entries that no record builds.
KeyFunctionRecord recordOfEntry(KeyTableEntry entry);

// The inverse of buildKeyTable: a reset block (Default records, G-key identifiers) in which the
// key of every position p < keyPositions whose entry differs from the default entry gets the
// record of that entry. Positions that either table is too short to hold are skipped.
KeyFunctionBlock decodeKeyTable(std::span<const std::uint8_t> keyTable,
                                std::span<const std::uint8_t> defaultKeyTable, int keyPositions);

}  // namespace quillmar
