// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keys/key_table_entry.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace quillmar {
namespace {

// Pairs a three-byte table entry (kind, a, b) with the key code keyCodeOfEntry must give for it; 0
// stands for an entry that names no key.
struct EntryCase {
    KeyTableEntry entry;
    KeyCode code;
};

class KeyCodeOfEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(KeyCodeOfEntry, NamesTheKey) {
    const EntryCase& c = GetParam();
    // The bytes are streamed as ints so a failing case prints them as numbers, not as characters.
    EXPECT_EQ(keyCodeOfEntry(c.entry), c.code)
        << int{c.entry.kind} << " " << int{c.entry.a} << " " << int{c.entry.b};
}

// The first byte picks how a and b are read. Mouse entries decode only the exact button or wheel
// bytes listed, so {1, 1, 0x08} gives 0. Under kind 2, a equal to 2 reads b as a usage, and any
// other a reads b as modifier bits, where 0x06 gives the same key as its lower bit 0x02. G keys
// run from 0x200 for b = 1 to 0x211 for b = 18, and only when a is 0xA2.
INSTANTIATE_TEST_SUITE_P(
    Entries, KeyCodeOfEntry,
    ::testing::Values(
        // mouse
        EntryCase{{1, 1, 0x01}, 0x171}, EntryCase{{1, 1, 0x02}, 0x172},
        EntryCase{{1, 1, 0x04}, 0x173}, EntryCase{{1, 5, 0x01}, 0x161},
        EntryCase{{1, 5, 0xFF}, 0x162}, EntryCase{{1, 1, 0x08}, 0}, EntryCase{{1, 5, 0x02}, 0},
        EntryCase{{1, 2, 0x01}, 0}, EntryCase{{1, 0, 0}, 0},
        // keyboard usages and modifiers
        EntryCase{{2, 2, 0x04}, 0x01E}, EntryCase{{2, 2, 0x48}, 0x045},  // Pause, never Break
        EntryCase{{2, 2, 0x53}, 0x145}, EntryCase{{2, 2, 0xE5}, 0x036}, EntryCase{{2, 2, 0x00}, 0},
        EntryCase{{2, 2, 0x03}, 0}, EntryCase{{2, 1, 0x02}, 0x02A}, EntryCase{{2, 1, 0x06}, 0x02A},
        EntryCase{{2, 1, 0x80}, 0x15C}, EntryCase{{2, 1, 0x00}, 0},
        EntryCase{{2, 7, 0x10}, 0x11D},  // any a but 2: modifiers
        // keyboard usages whose byte the key table uses for other pages: no key
        EntryCase{{2, 2, 0x81}, 0}, EntryCase{{2, 2, 0xC0}, 0}, EntryCase{{2, 2, 0xF1}, 0},
        EntryCase{{2, 2, 0xF5}, 0},
        // consumer and generic desktop
        EntryCase{{3, 0xE9, 0x00}, 0x130}, EntryCase{{3, 0xE2, 0x00}, 0x120},
        EntryCase{{3, 0x94, 0x01}, 0x16B}, EntryCase{{3, 0x01, 0x00}, 0},
        EntryCase{{4, 0x81, 0x00}, 0x15E}, EntryCase{{4, 0x83, 0x00}, 0x163},
        EntryCase{{4, 0x84, 0x00}, 0}, EntryCase{{4, 0x81, 0x01}, 0},
        // G keys
        EntryCase{{6, 0xA2, 1}, 0x200}, EntryCase{{6, 0xA2, 18}, 0x211}, EntryCase{{6, 0xA1, 1}, 0},
        // kinds without a key
        EntryCase{{0, 0, 0}, 0}, EntryCase{{5, 0, 0}, 0}, EntryCase{{5, 1, 3}, 0},
        EntryCase{{5, 2, 2}, 0}, EntryCase{{7, 2, 4}, 0}, EntryCase{{0xFF, 0xFF, 0xFF}, 0}));

// fromBytes and toBytes use the same order (kind, a, b), so the three bytes come back unchanged.
TEST(KeyTableEntry, BytesAreKindThenAThenB) {
    const std::array<std::uint8_t, 3> bytes{3, 0xE9, 0x01};
    const KeyTableEntry entry = KeyTableEntry::fromBytes(bytes);
    EXPECT_EQ(entry, (KeyTableEntry{3, 0xE9, 0x01}));
    std::array<std::uint8_t, 3> again{};
    entry.toBytes(again);
    EXPECT_EQ(again, bytes);
}

// Entry p takes bytes 3p to 3p+2. Position 2 would need bytes 6 to 8 of an 8-byte table, so, like
// a negative or huge position, it reads as the empty entry and a write to it changes nothing.
TEST(KeyTableEntry, PositionsOutsideTheTableReadAsNothingAndAreNotWritten) {
    std::vector<std::uint8_t> table{2, 2, 4, 2, 2, 5, 9, 9};  // two whole entries and a stub
    EXPECT_EQ(keyTableEntryAt(table, 1), (KeyTableEntry{2, 2, 5}));
    EXPECT_EQ(keyTableEntryAt(table, 2), KeyTableEntry{});
    EXPECT_EQ(keyTableEntryAt(table, -1), KeyTableEntry{});
    EXPECT_EQ(keyTableEntryAt(table, 1 << 30), KeyTableEntry{});
    setKeyTableEntry(table, 2, {1, 1, 1});
    setKeyTableEntry(table, -1, {1, 1, 1});
    EXPECT_EQ(table, (std::vector<std::uint8_t>{2, 2, 4, 2, 2, 5, 9, 9}));
    // A position inside the table overwrites only its own three bytes and leaves the stub alone.
    setKeyTableEntry(table, 0, {5, 1, 7});
    EXPECT_EQ(table, (std::vector<std::uint8_t>{5, 1, 7, 2, 2, 5, 9, 9}));
}

}  // namespace
}  // namespace quillmar
