// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keys/virtual_key_table.h"

#include <array>

namespace quillmar {

namespace {

// One entry of the source list: a virtual-key code and its row in the key code table.
struct VirtualKeyRow {
    std::uint8_t virtualKey;
    std::uint8_t row;
};

// A sparse list: any code not listed keeps row 0 in the built table. Several codes share a row,
// for example 0x10 and 0xA0 (42), 0x11 and 0xA2 (29), and 0x12 and 0xA4 (56).
constexpr VirtualKeyRow kEntries[] = {
    {0x03, 198}, {0x08, 14},  {0x09, 15},  {0x0D, 28},  {0x10, 42},  {0x11, 29},  {0x12, 56},
    {0x13, 69},  {0x14, 58},  {0x1B, 1},   {0x20, 57},  {0x21, 201}, {0x22, 209}, {0x23, 207},
    {0x24, 199}, {0x25, 203}, {0x26, 200}, {0x27, 205}, {0x28, 208}, {0x2C, 183}, {0x2D, 210},
    {0x2E, 211}, {0x30, 11},  {0x31, 2},   {0x32, 3},   {0x33, 4},   {0x34, 5},   {0x35, 6},
    {0x36, 7},   {0x37, 8},   {0x38, 9},   {0x39, 10},  {0x41, 30},  {0x42, 48},  {0x43, 46},
    {0x44, 32},  {0x45, 18},  {0x46, 33},  {0x47, 34},  {0x48, 35},  {0x49, 23},  {0x4A, 36},
    {0x4B, 37},  {0x4C, 38},  {0x4D, 50},  {0x4E, 49},  {0x4F, 24},  {0x50, 25},  {0x51, 16},
    {0x52, 19},  {0x53, 31},  {0x54, 20},  {0x55, 22},  {0x56, 47},  {0x57, 17},  {0x58, 45},
    {0x59, 21},  {0x5A, 44},  {0x5B, 219}, {0x5C, 220}, {0x5D, 221}, {0x5F, 223}, {0x60, 82},
    {0x61, 79},  {0x62, 80},  {0x63, 81},  {0x64, 75},  {0x65, 76},  {0x66, 77},  {0x67, 71},
    {0x68, 72},  {0x69, 73},  {0x6A, 55},  {0x6B, 78},  {0x6D, 74},  {0x6E, 83},  {0x6F, 181},
    {0x70, 59},  {0x71, 60},  {0x72, 61},  {0x73, 62},  {0x74, 63},  {0x75, 64},  {0x76, 65},
    {0x77, 66},  {0x78, 67},  {0x79, 68},  {0x7A, 87},  {0x7B, 88},  {0x7C, 100}, {0x90, 197},
    {0x91, 70},  {0xA0, 42},  {0xA1, 54},  {0xA2, 29},  {0xA3, 157}, {0xA4, 56},  {0xA5, 184},
    {0xA6, 234}, {0xA7, 233}, {0xA8, 231}, {0xA9, 232}, {0xAA, 229}, {0xAB, 230}, {0xAC, 178},
    {0xAD, 160}, {0xAE, 174}, {0xAF, 176}, {0xB0, 153}, {0xB1, 144}, {0xB2, 164}, {0xB3, 162},
    {0xB4, 236}, {0xB5, 237}, {0xB6, 235}, {0xB7, 161}, {0xBA, 39},  {0xBB, 13},  {0xBC, 51},
    {0xBD, 12},  {0xBE, 52},  {0xBF, 53},  {0xC0, 41},  {0xC1, 115}, {0xC2, 126}, {0xD1, 225},
    {0xD2, 226}, {0xDB, 26},  {0xDC, 43},  {0xDD, 27},  {0xDE, 40},  {0xE2, 86},  {0xE9, 113},
    {0xEB, 123},
};

// Runs at compile time. It starts with all 256 rows at zero and writes each entry's row at its
// code, so a later entry for the same code would overwrite an earlier one. An 8-bit code can't
// index past the 256 slots.
constexpr std::array<std::uint8_t, 256> buildTable() {
    std::array<std::uint8_t, 256> table{};
    for (const VirtualKeyRow& entry : kEntries) {
        table[entry.virtualKey] = entry.row;
    }
    return table;
}

// Because this is a constexpr table, the lookups need no run-time set-up and no lock.
constexpr std::array<std::uint8_t, 256> kTable = buildTable();

}  // namespace

// The bounds test is needed because the parameter is 32 bits wide. For example, 0x41 gives 30, an
// unlisted 0x0A gives 0, and 0x100 gives 0 without touching the table.
int keyRowOfVirtualKey(std::uint32_t virtualKey) {
    return virtualKey < kTable.size() ? kTable[virtualKey] : 0;
}

// An unknown code reaches keyCodeOfIndex as row 0, the same row as a listed code without a key.
KeyCode keyCodeOfVirtualKey(std::uint32_t virtualKey) {
    return keyCodeOfIndex(keyRowOfVirtualKey(virtualKey));
}

}  // namespace quillmar
