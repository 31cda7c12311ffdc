// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Default key tables for the tests: the table the program assumes before it has read one from a
// keyboard (64 entries, eight per matrix column, then zeros) and the simulated keyboard's factory
// table (128 entries).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "keys/key_code.h"
#include "keys/key_table_entry.h"
#include "sim/default_key_table.h"

namespace quillmar::test {

inline const std::array<std::uint8_t, 512>& builtInKeyTable() {
    static const std::array<std::uint8_t, 512> table = [] {
        constexpr std::uint8_t kEntries[64][3] = {
            {5, 0, 0},    {5, 0, 0},    {5, 0, 0},    {5, 0, 0},    {5, 0, 0},    {5, 0, 0},
            {0, 0, 0},    {0, 0, 0},    {2, 2, 0x29}, {2, 2, 0x35}, {2, 2, 0x2B}, {2, 2, 0x39},
            {2, 1, 0x02}, {2, 1, 0x01}, {0, 0, 0},    {0, 0, 0},    {2, 2, 0x3A}, {2, 2, 0x1E},
            {2, 2, 0x14}, {2, 2, 0x04}, {2, 2, 0x1D}, {2, 1, 0x08}, {0, 0, 0},    {0, 0, 0},
            {2, 2, 0x3B}, {2, 2, 0x1F}, {2, 2, 0x1A}, {2, 2, 0x16}, {2, 2, 0x1B}, {2, 1, 0x04},
            {0, 0, 0},    {0, 0, 0},    {2, 2, 0x3C}, {2, 2, 0x20}, {2, 2, 0x08}, {2, 2, 0x07},
            {2, 2, 0x06}, {2, 2, 0x2C}, {2, 2, 0x46}, {0, 0, 0},    {2, 2, 0x3D}, {2, 2, 0x21},
            {2, 2, 0x15}, {2, 2, 0x09}, {2, 2, 0x19}, {2, 1, 0x40}, {2, 2, 0x47}, {0, 0, 0},
            {2, 2, 0x3E}, {2, 2, 0x22}, {2, 2, 0x17}, {2, 2, 0x0A}, {2, 2, 0x05}, {5, 2, 0x02},
            {2, 2, 0x2E}, {0, 0, 0},    {2, 2, 0x3F}, {2, 2, 0x23}, {2, 2, 0x1C}, {2, 2, 0x0B},
            {2, 2, 0x11}, {2, 2, 0x65}, {2, 2, 0x48}, {0, 0, 0},
        };
        std::array<std::uint8_t, 512> bytes{};
        for (std::size_t i = 0; i < 64; ++i) {
            for (std::size_t j = 0; j < 3; ++j) {
                bytes[3 * i + j] = kEntries[i][j];
            }
        }
        return bytes;
    }();
    return table;
}

inline const std::array<std::uint8_t, 512>& factoryKeyTable() {
    return sim::factoryDefaultKeyTable();
}

// The first position whose default entry names the key; -1 when none does.
inline int positionOfKey(std::span<const std::uint8_t> table, KeyCode code, int positions = 128) {
    for (int p = 0; p < positions; ++p) {
        if (keyCodeOfEntry(keyTableEntryAt(table, p)) == code) {
            return p;
        }
    }
    return -1;
}

}  // namespace quillmar::test
