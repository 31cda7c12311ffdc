// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/default_key_table.h"

#include <cstddef>
#include <string_view>

namespace quillmar::sim {
namespace {

using Table = std::array<std::uint8_t, 512>;

// Columns 0..7 as the documentation lists them: eight entries of three hex bytes per column.
constexpr std::string_view kDocumentedColumns[8] = {
    "05 00 00, 05 00 00, 05 00 00, 05 00 00, 05 00 00, 05 00 00, 00 00 00, 00 00 00",
    "02 02 29, 02 02 35, 02 02 2B, 02 02 39, 02 01 02, 02 01 01, 00 00 00, 00 00 00",
    "02 02 3A, 02 02 1E, 02 02 14, 02 02 04, 02 02 1D, 02 01 08, 00 00 00, 00 00 00",
    "02 02 3B, 02 02 1F, 02 02 1A, 02 02 16, 02 02 1B, 02 01 04, 00 00 00, 00 00 00",
    "02 02 3C, 02 02 20, 02 02 08, 02 02 07, 02 02 06, 02 02 2C, 02 02 46, 00 00 00",
    "02 02 3D, 02 02 21, 02 02 15, 02 02 09, 02 02 19, 02 01 40, 02 02 47, 00 00 00",
    "02 02 3E, 02 02 22, 02 02 17, 02 02 0A, 02 02 05, 05 02 02, 02 02 2E, 00 00 00",
    "02 02 3F, 02 02 23, 02 02 1C, 02 02 0B, 02 02 11, 02 02 65, 02 02 48, 00 00 00",
};

// Columns 8..15: the keys the pattern does not place (keyboard page usages; [2, 1, bit] for the
// right-hand modifiers).
constexpr std::string_view kOtherColumns[8] = {
    // F7, 7, U, J, M, Right Ctrl, Insert, Home
    "02 02 40, 02 02 24, 02 02 18, 02 02 0D, 02 02 10, 02 01 10, 02 02 49, 02 02 4A",
    // F8, 8, I, K, comma, Right Win, Page Up, Delete
    "02 02 41, 02 02 25, 02 02 0C, 02 02 0E, 02 02 36, 02 01 80, 02 02 4B, 02 02 4C",
    // F9, 9, O, L, period, End, Page Down, Left
    "02 02 42, 02 02 26, 02 02 12, 02 02 0F, 02 02 37, 02 02 4D, 02 02 4E, 02 02 50",
    // F10, 0, P, semicolon, slash, Right, Up, Down
    "02 02 43, 02 02 27, 02 02 13, 02 02 33, 02 02 38, 02 02 4F, 02 02 52, 02 02 51",
    // F11, minus, [, quote, Right Shift, Num Lock, keypad /, keypad *
    "02 02 44, 02 02 2D, 02 02 2F, 02 02 34, 02 01 20, 02 02 53, 02 02 54, 02 02 55",
    // F12, Backspace, ], Enter, backslash, keypad -, keypad +, keypad Enter
    "02 02 45, 02 02 2A, 02 02 30, 02 02 28, 02 02 31, 02 02 56, 02 02 57, 02 02 58",
    // keypad 1..8
    "02 02 59, 02 02 5A, 02 02 5B, 02 02 5C, 02 02 5D, 02 02 5E, 02 02 5F, 02 02 60",
    // keypad 9, keypad 0, keypad period, the ISO key beside left Shift, four empty slots
    "02 02 61, 02 02 62, 02 02 63, 02 02 64, 00 00 00, 00 00 00, 00 00 00, 00 00 00",
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    return c - 'A' + 10;  // the texts above use upper case only
}

// Reads "KK AA BB, ..." (eight entries) into the table from `position` on.
void putColumn(Table& table, std::size_t position, std::string_view text) {
    std::size_t byte = 3 * position;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == ' ' || text[i] == ',') {
            continue;
        }
        table[byte++] = static_cast<std::uint8_t>(16 * hexDigit(text[i]) + hexDigit(text[i + 1]));
        ++i;
    }
}

Table pattern() {
    Table table{};
    for (std::size_t column = 0; column < 8; ++column) {
        putColumn(table, 8 * column, kDocumentedColumns[column]);
    }
    return table;
}

Table factory() {
    Table table = pattern();
    for (std::size_t column = 0; column < 8; ++column) {
        putColumn(table, 8 * (8 + column), kOtherColumns[column]);
    }
    for (std::size_t n = 0; n < kGKeyPositions.size(); ++n) {
        const auto at = static_cast<std::size_t>(3 * kGKeyPositions[n]);
        table[at] = 0x06;
        table[at + 1] = 0xA2;
        table[at + 2] = static_cast<std::uint8_t>(n + 1);
    }
    return table;
}

}  // namespace

const std::array<std::uint8_t, 512>& documentedKeyTablePattern() {
    static const Table table = pattern();
    return table;
}

const std::array<std::uint8_t, 512>& factoryDefaultKeyTable() {
    static const Table table = factory();
    return table;
}

}  // namespace quillmar::sim
