// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Building a profile's key table from its records and decoding it back, case by case, on the
// simulated keyboard's factory table and the program's built-in table.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "keys/key_table_codec.h"
#include "tests/records/default_key_tables.h"

namespace quillmar {
namespace {

using test::builtInKeyTable;
using test::factoryKeyTable;
using test::positionOfKey;

// Its record index comes from keyIndexOf and its table position from positionOfKey on the default
// table.
constexpr KeyCode kKeyA = 0x01E;

// The other fields keep their defaults (extra 0), so the result matches a decoded record only for
// slots outside the G-key range.
KeyFunctionRecord recordOf(KeyFunctionType type, std::int32_t value = 0) {
    KeyFunctionRecord record;
    record.type = type;
    record.value = value;
    return record;
}

// Casts any 16-bit number to the enum, to build records whose type has no enumerator.
KeyFunctionRecord recordOfRaw(std::uint16_t type, std::int32_t value = 0) {
    return recordOf(static_cast<KeyFunctionType>(type), value);
}

// ---------------------------------------------------------------------------------------------
// Building: the record of key A gives the entry at A's position.

struct BuildCase {
    const char* name;
    KeyFunctionRecord record;
    KeyTableEntry expected;  // kind 0xEE: the default entry
};

// Kind 0xEE appears in none of the expected entries, so it stands for "whatever the default table
// holds at A's position", put in place by the test.
constexpr KeyTableEntry kDefaultEntry{0xEE, 0, 0};
// A Macro record's value is looked up in this list and its index becomes the entry's third byte: 9
// is at index 1, giving {5, 1, 1}; 5 is at index 0; a value not in the list (7, 0) also gives 0.
const std::vector<std::uint16_t> kMacroIds{5, 9, 2};

class BuildEntry : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BuildEntry, OnTheFactoryTable) {
    const BuildCase& c = GetParam();
    const auto& defaults = factoryKeyTable();
    // ASSERT ends the case early if the factory table does not name A anywhere.
    const int position = positionOfKey(defaults, kKeyA);
    ASSERT_GE(position, 0);
    KeyFunctionBlock block = resetKeyFunctionBlock();
    // Every other record stays reset, so any change elsewhere in the table comes from A's record
    // alone.
    block[static_cast<std::size_t>(keyIndexOf(kKeyA))] = c.record;
    const KeyTable table = buildKeyTable(block, kMacroIds, defaults, 128);
    const KeyTableEntry expected =
        c.expected == kDefaultEntry ? keyTableEntryAt(defaults, position) : c.expected;
    EXPECT_EQ(keyTableEntryAt(table, position), expected);
    // Every other position keeps its default entry.
    for (int p = 0; p < 128; ++p) {
        if (p != position) {
            EXPECT_EQ(keyTableEntryAt(table, p), keyTableEntryAt(defaults, p)) << p;
        }
    }
}

// Modifiers become {2, 1, bit}, left Ctrl, Shift, Alt and Win taking 0x01–0x08 and the right ones
// 0x10–0x80; mouse buttons and wheel become kind 1. A key code with no usage gives {2, 2, 0},
// while a media index outside the list or a function number above a byte gives {0, 0, 0}.
// LaunchProgram and types above 8 leave the default entry.
INSTANTIATE_TEST_SUITE_P(
    Records, BuildEntry,
    ::testing::Values(
        BuildCase{"Default", recordOf(KeyFunctionType::Default), kDefaultEntry},
        BuildCase{"LaunchProgram", recordOf(KeyFunctionType::LaunchProgram, 1234), kDefaultEntry},
        BuildCase{"Disabled", recordOf(KeyFunctionType::Disabled), {0, 0, 0}},
        BuildCase{"TextBlock", recordOf(KeyFunctionType::TextBlock, 40), {0, 0, 0}},
        BuildCase{"LeftShift", recordOf(KeyFunctionType::SingleKey, 0x02A), {2, 1, 0x02}},
        BuildCase{"LeftCtrl", recordOf(KeyFunctionType::SingleKey, 0x01D), {2, 1, 0x01}},
        BuildCase{"LeftAlt", recordOf(KeyFunctionType::SingleKey, 0x038), {2, 1, 0x04}},
        BuildCase{"LeftWin", recordOf(KeyFunctionType::SingleKey, 0x15B), {2, 1, 0x08}},
        BuildCase{"RightCtrl", recordOf(KeyFunctionType::SingleKey, 0x11D), {2, 1, 0x10}},
        BuildCase{"RightShift", recordOf(KeyFunctionType::SingleKey, 0x036), {2, 1, 0x20}},
        BuildCase{"RightAlt", recordOf(KeyFunctionType::SingleKey, 0x138), {2, 1, 0x40}},
        BuildCase{"RightWin", recordOf(KeyFunctionType::SingleKey, 0x15C), {2, 1, 0x80}},
        BuildCase{"WheelUp", recordOf(KeyFunctionType::SingleKey, 0x161), {1, 5, 0x01}},
        BuildCase{"WheelDown", recordOf(KeyFunctionType::SingleKey, 0x162), {1, 5, 0xFF}},
        BuildCase{"MouseLeft", recordOf(KeyFunctionType::SingleKey, 0x171), {1, 1, 0x01}},
        BuildCase{"MouseRight", recordOf(KeyFunctionType::SingleKey, 0x172), {1, 1, 0x02}},
        BuildCase{"MouseMiddle", recordOf(KeyFunctionType::SingleKey, 0x173), {1, 1, 0x04}},
        BuildCase{"KeyB", recordOf(KeyFunctionType::SingleKey, 0x030), {2, 2, 0x05}},
        BuildCase{"NumLock", recordOf(KeyFunctionType::SingleKey, 0x145), {2, 2, 0x53}},
        BuildCase{"Break", recordOf(KeyFunctionType::SingleKey, 0x146), {2, 2, 0x48}},
        // The extended right Shift is not one of the eight modifier codes: its usage is sent.
        BuildCase{"ExtendedRightShift", recordOf(KeyFunctionType::SingleKey, 0x136), {2, 2, 0xE5}},
        BuildCase{"ConsumerKeyHasNoKeyboardUsage",
                  recordOf(KeyFunctionType::SingleKey, 0x120),
                  {2, 2, 0}},
        BuildCase{
            "PowerHasNoKeyboardUsage", recordOf(KeyFunctionType::SingleKey, 0x15E), {2, 2, 0}},
        BuildCase{"SysReqHasNoUsage", recordOf(KeyFunctionType::SingleKey, 0x054), {2, 2, 0}},
        BuildCase{"GKeyHasNoUsage", recordOf(KeyFunctionType::SingleKey, 0x200), {2, 2, 0}},
        BuildCase{"NoKey", recordOf(KeyFunctionType::SingleKey, 0), {2, 2, 0}},
        // A value beyond the 16-bit key codes is not taken for the key of its low bits.
        BuildCase{"ValueBeyondKeyCodes", recordOf(KeyFunctionType::SingleKey, 0x1001E), {2, 2, 0}},
        BuildCase{"NegativeValue", recordOf(KeyFunctionType::SingleKey, -1), {2, 2, 0}},
        BuildCase{"MacroAtPosition1", recordOf(KeyFunctionType::Macro, 9), {5, 1, 1}},
        BuildCase{"MacroAtPosition2", recordOf(KeyFunctionType::Macro, 2), {5, 1, 2}},
        BuildCase{"MacroAtPosition0", recordOf(KeyFunctionType::Macro, 5), {5, 1, 0}},
        BuildCase{"MissingMacro", recordOf(KeyFunctionType::Macro, 7), {5, 1, 0}},
        BuildCase{"MacroValue0", recordOf(KeyFunctionType::Macro, 0), {5, 1, 0}},
        BuildCase{"StopMacro", recordOf(KeyFunctionType::StopMacro), {5, 2, 0}},
        BuildCase{"MediaVolumeUp", recordOf(KeyFunctionType::Media, 6), {3, 0xE9, 0x00}},
        BuildCase{"MediaPlayer", recordOf(KeyFunctionType::Media, 0), {3, 0x83, 0x01}},
        BuildCase{"MediaMail", recordOf(KeyFunctionType::Media, 17), {3, 0x8A, 0x01}},
        BuildCase{"MediaBeyondTheList", recordOf(KeyFunctionType::Media, 18), {0, 0, 0}},
        BuildCase{"MediaNegative", recordOf(KeyFunctionType::Media, -1), {0, 0, 0}},
        BuildCase{"FunctionFirst", recordOf(KeyFunctionType::FunctionKey, 0), {5, 5, 0}},
        BuildCase{"FunctionLast", recordOf(KeyFunctionType::FunctionKey, 10), {5, 5, 10}},
        BuildCase{"FunctionBeyondAByte", recordOf(KeyFunctionType::FunctionKey, 256), {0, 0, 0}},
        BuildCase{"TypeNine", recordOfRaw(9, 3), kDefaultEntry},
        BuildCase{"TypeFFFF", recordOfRaw(0xFFFF, 3), kDefaultEntry}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(BuildKeyTable, AMacroRecordWithAnEmptyListPlaysMacro0) {
    KeyFunctionBlock block = resetKeyFunctionBlock();
    block[static_cast<std::size_t>(keyIndexOf(kKeyA))] = recordOf(KeyFunctionType::Macro, 0);
    // With an empty list no value finds an index, so any macro record plays macro 0.
    const KeyTable table = buildKeyTable(block, {}, factoryKeyTable(), 128);
    EXPECT_EQ(keyTableEntryAt(table, positionOfKey(factoryKeyTable(), kKeyA)),
              (KeyTableEntry{5, 1, 0}));
}

TEST(BuildKeyTable, ExtraMarkAndSpareFieldsChangeNothing) {
    KeyFunctionBlock plain = resetKeyFunctionBlock();
    KeyFunctionBlock marked = plain;
    for (std::size_t k = 0; k < marked.size(); ++k) {
        // Every record's extra, mark and spare differ from the plain block; record 30 is then
        // replaced in both and its extra changed again in the marked one only.
        marked[k].extra = static_cast<std::uint16_t>(k * 3);
        marked[k].mark = 1;
        marked[k].spare = 0xDEADBEEF;
    }
    plain[30] = marked[30] = recordOf(KeyFunctionType::Macro, 2);
    marked[30].extra = 77;
    // Equal tables show the build reads only type and value.
    EXPECT_EQ(buildKeyTable(plain, kMacroIds, factoryKeyTable(), 128),
              buildKeyTable(marked, kMacroIds, factoryKeyTable(), 128));
}

// Positions whose default entry names no key (kind 0, the [5, 0, 0] and Fn entries, usages
// without a key) keep their default entry, whatever the records say.
TEST(BuildKeyTable, PositionsWithoutAKeyKeepTheirDefaultEntry) {
    // A copy, since the built-in table is shared; positions 64 to 127 are all zero.
    std::array<std::uint8_t, 512> defaults = builtInKeyTable();
    setKeyTableEntry(defaults, 64, {2, 2, 0x03});  // a usage no key has
    setKeyTableEntry(defaults, 65, {1, 1, 0x08});  // a mouse value no key has
    setKeyTableEntry(defaults, 66, {7, 1, 1});     // an unknown kind
    KeyFunctionBlock block = resetKeyFunctionBlock();
    // With every key Disabled, each position whose default names a key must become {0, 0, 0}, and
    // the others show whether the build left them alone.
    for (KeyFunctionRecord& record : block) {
        record.type = KeyFunctionType::Disabled;
    }
    const KeyTable table = buildKeyTable(block, {}, defaults, 128);
    int unnamed = 0;
    for (int p = 0; p < 128; ++p) {
        const KeyTableEntry defaultEntry = keyTableEntryAt(defaults, p);
        if (keyCodeOfEntry(defaultEntry) == kNoKey) {
            ++unnamed;
            EXPECT_EQ(keyTableEntryAt(table, p), defaultEntry) << p;
        } else {
            EXPECT_EQ(keyTableEntryAt(table, p), KeyTableEntry{}) << p;
        }
    }
    // 6 [5,0,0], 12 empty and the Fn entry of the 64 built-in entries, 3 added, 61 zero entries.
    EXPECT_EQ(unnamed, 6 + 12 + 1 + 3 + 61);
}

// The factory table with a key (G1) on position 127, which the 126-position controller lacks.
std::array<std::uint8_t, 512> factoryTableWithLastKey() {
    std::array<std::uint8_t, 512> table = factoryKeyTable();
    // A G-key entry whose third byte 1 picks the first G-key slot.
    setKeyTableEntry(table, 127, {kEntryGKey, kGKeyMarker, 1});
    return table;
}

// The 126-position controller: its 378-byte default table gives a table whose first 378 bytes
// are built and the rest 0; a 512-byte default buffer keeps positions 126 and 127 as they are.
TEST(BuildKeyTable, BothControllersPositionCounts) {
    const auto defaults = factoryTableWithLastKey();
    KeyFunctionBlock block = resetKeyFunctionBlock();
    // Every record Disabled, so every position the build covers that names a key becomes {0, 0,
    // 0}.
    for (KeyFunctionRecord& record : block) {
        record.type = KeyFunctionType::Disabled;
    }
    // 378 bytes hold exactly 126 three-byte positions; the result is a full KeyTable whose bytes
    // past the defaults are zero.
    const KeyTable small = buildKeyTable(block, {}, std::span(defaults).first(378), 126);
    EXPECT_TRUE(std::all_of(small.begin() + 378, small.end(), [](auto b) { return b == 0; }));
    // With the 512-byte defaults but 126 positions, bytes from 378 on are copied unbuilt, so
    // position 127 (bytes 381–383) keeps its G-key entry.
    const KeyTable full = buildKeyTable(block, {}, defaults, 126);
    EXPECT_TRUE(std::equal(small.begin(), small.begin() + 378, full.begin()));
    EXPECT_TRUE(std::equal(full.begin() + 378, full.end(), defaults.begin() + 378));
    // Only the 128-position build changes position 127.
    const KeyTable wide = buildKeyTable(block, {}, defaults, 128);
    // At 128 positions the G key on position 127 is built like the others and becomes {0, 0, 0}.
    EXPECT_EQ(keyTableEntryAt(wide, 127), KeyTableEntry{});
    EXPECT_EQ(keyTableEntryAt(full, 127), keyTableEntryAt(defaults, 127));
    // The first 126 positions do not depend on the position count.
    EXPECT_TRUE(std::equal(wide.begin(), wide.begin() + 378, full.begin()));
}

TEST(BuildKeyTable, PositionCountsBeyondTheTablesAreCut) {
    const std::vector<std::uint8_t> defaults{2, 2, 0x04, 2, 2, 0x05, 2};  // two entries and a stub
    KeyFunctionBlock block = resetKeyFunctionBlock();
    block[0x30] = recordOf(KeyFunctionType::Disabled);  // B
    // 1000 positions are cut to the 2 whole entries the 7 bytes hold: position 1 holds B's entry,
    // so it becomes {0, 0, 0}.
    const KeyTable table = buildKeyTable(block, {}, defaults, 1000);
    EXPECT_EQ(keyTableEntryAt(table, 1), KeyTableEntry{});
    // Byte 6 is only a third of an entry, so it is copied as it is.
    EXPECT_EQ(table[6], 2);  // the stub is copied, not built
    // A negative count builds nothing, so byte 3, the start of B's entry, stays the default 2.
    EXPECT_EQ(buildKeyTable(block, {}, defaults, -5)[3], 2);
}

TEST(BuildKeyTable, GKeyPositionsUseTheGKeySlots) {
    std::array<std::uint8_t, 512> defaults{};
    // For a G-key entry the third byte picks the slot: 1 reads record 256 and 18 reads record 273,
    // that is slot 255 + n.
    setKeyTableEntry(defaults, 0, {6, 0xA2, 1});
    setKeyTableEntry(defaults, 1, {6, 0xA2, 18});
    KeyFunctionBlock block = resetKeyFunctionBlock();
    // Macro value 2 sits at index 2 of kMacroIds, giving {5, 1, 2}; the extra set on this record
    // does not reach the table.
    block[256] = recordOf(KeyFunctionType::Macro, 2);
    block[256].extra = gKeyIdentifier(256);
    block[273] = recordOf(KeyFunctionType::Media, 6);
    const KeyTable table = buildKeyTable(block, kMacroIds, defaults, 128);
    EXPECT_EQ(keyTableEntryAt(table, 0), (KeyTableEntry{5, 1, 2}));
    EXPECT_EQ(keyTableEntryAt(table, 1), (KeyTableEntry{3, 0xE9, 0}));

    // Decoding turns a macro entry's third byte p into identifier p + 1 rather than a kMacroIds
    // value, so a build and decode do not return the macro it started with; extra comes from the
    // reset block the decode starts from.
    const KeyFunctionBlock decoded = decodeKeyTable(table, defaults, 128);
    EXPECT_EQ(decoded[256].type, KeyFunctionType::Macro);
    EXPECT_EQ(decoded[256].value, 3);  // position 2 decodes as identifier 3
    EXPECT_EQ(decoded[256].extra, 0x0301);
    EXPECT_EQ(decoded[273].type, KeyFunctionType::Media);
    EXPECT_EQ(decoded[273].value, 6);
    EXPECT_EQ(decoded[273].extra, 0x1309);
}

// ---------------------------------------------------------------------------------------------
// Decoding: the entry at A's position gives A's record.

struct DecodeCase {
    const char* name;
    KeyTableEntry entry;
    KeyFunctionType type;
    std::int32_t value;
};

class DecodeEntry : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeEntry, OnTheBuiltInTable) {
    const DecodeCase& c = GetParam();
    // Only A's entry is changed, so every other position equals its default and decodes to an
    // untouched reset record.
    const auto& defaults = builtInKeyTable();
    const int position = positionOfKey(defaults, kKeyA);
    ASSERT_GE(position, 0);
    std::array<std::uint8_t, 512> table = defaults;
    // The table is a copy of the defaults, and a position equal to its default decodes as Default.
    setKeyTableEntry(table, position, c.entry);
    const KeyFunctionBlock block = decodeKeyTable(table, defaults, 128);
    KeyFunctionBlock expected = resetKeyFunctionBlock();
    expected[static_cast<std::size_t>(keyIndexOf(kKeyA))].type = c.type;
    expected[static_cast<std::size_t>(keyIndexOf(kKeyA))].value = c.value;
    EXPECT_EQ(block, expected);
}

// An entry equal to A's default decodes as Default. A modifier byte with several bits gives the
// lowest one, so 0x06 reads as 0x02, left Shift. A macro entry's byte p gives identifier p + 1,
// Stop Macro ignores its third byte, and a function number is kept even above 10. Usage 0x48
// decodes to key 0x045, though Break (0x146) also builds it. Any entry the record form cannot
// express decodes as Disabled.
INSTANTIATE_TEST_SUITE_P(
    Entries, DecodeEntry,
    ::testing::Values(
        DecodeCase{"DefaultEntry", {2, 2, 0x04}, KeyFunctionType::Default, 0},
        DecodeCase{"Nothing", {0, 0, 0}, KeyFunctionType::Disabled, 0},
        DecodeCase{"LeftShift", {2, 1, 0x02}, KeyFunctionType::SingleKey, 0x02A},
        DecodeCase{"LowestModifierBit", {2, 1, 0x06}, KeyFunctionType::SingleKey, 0x02A},
        DecodeCase{"RightWin", {2, 1, 0x80}, KeyFunctionType::SingleKey, 0x15C},
        DecodeCase{"ModifierWithoutABit", {2, 1, 0x00}, KeyFunctionType::Disabled, 0},
        DecodeCase{"WheelUp", {1, 5, 0x01}, KeyFunctionType::SingleKey, 0x161},
        DecodeCase{"WheelDown", {1, 5, 0xFF}, KeyFunctionType::SingleKey, 0x162},
        DecodeCase{"MouseLeft", {1, 1, 0x01}, KeyFunctionType::SingleKey, 0x171},
        DecodeCase{"MouseRight", {1, 1, 0x02}, KeyFunctionType::SingleKey, 0x172},
        DecodeCase{"MouseMiddle", {1, 1, 0x04}, KeyFunctionType::SingleKey, 0x173},
        DecodeCase{"UnknownMouseButton", {1, 1, 0x08}, KeyFunctionType::Disabled, 0},
        DecodeCase{"UnknownWheelStep", {1, 5, 0x02}, KeyFunctionType::Disabled, 0},
        DecodeCase{"UnknownMouseAction", {1, 2, 0x01}, KeyFunctionType::Disabled, 0},
        DecodeCase{"KeyB", {2, 2, 0x05}, KeyFunctionType::SingleKey, 0x030},
        DecodeCase{"UsageOfPauseAndBreak", {2, 2, 0x48}, KeyFunctionType::SingleKey, 0x045},
        DecodeCase{"UsageWithoutAKey", {2, 2, 0x03}, KeyFunctionType::Disabled, 0},
        DecodeCase{"UsageZero", {2, 2, 0x00}, KeyFunctionType::Disabled, 0},
        DecodeCase{"OtherKeyboardEntry", {2, 3, 0x05}, KeyFunctionType::Disabled, 0},
        DecodeCase{"MediaVolumeUp", {3, 0xE9, 0x00}, KeyFunctionType::Media, 6},
        DecodeCase{"MediaPlayer", {3, 0x83, 0x01}, KeyFunctionType::Media, 0},
        DecodeCase{"MediaMail", {3, 0x8A, 0x01}, KeyFunctionType::Media, 17},
        DecodeCase{"ConsumerNotInTheList", {3, 0x01, 0x00}, KeyFunctionType::Disabled, 0},
        DecodeCase{"GenericDesktop", {4, 0x81, 0x00}, KeyFunctionType::Disabled, 0},
        DecodeCase{"Macro0", {5, 1, 0}, KeyFunctionType::Macro, 1},
        DecodeCase{"Macro4", {5, 1, 4}, KeyFunctionType::Macro, 5},
        DecodeCase{"Macro255", {5, 1, 255}, KeyFunctionType::Macro, 256},
        DecodeCase{"StopMacro", {5, 2, 0}, KeyFunctionType::StopMacro, 0},
        DecodeCase{"StopMacroAnyB", {5, 2, 7}, KeyFunctionType::StopMacro, 0},
        DecodeCase{"Function3", {5, 5, 3}, KeyFunctionType::FunctionKey, 3},
        DecodeCase{"Function200", {5, 5, 200}, KeyFunctionType::FunctionKey, 200},
        DecodeCase{"OtherMacroEntry", {5, 3, 0}, KeyFunctionType::Disabled, 0},
        DecodeCase{"GKeyEntry", {6, 0xA2, 1}, KeyFunctionType::Disabled, 0},
        DecodeCase{"UnknownKind", {7, 0, 0}, KeyFunctionType::Disabled, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DecodeKeyTable, TheEdgeCasesOfTheRecordForm) {
    const auto& defaults = factoryKeyTable();
    const int position = positionOfKey(defaults, kKeyA);
    // Builds from the factory table with every record reset except A's, and with no macro list.
    const auto build = [&](KeyFunctionRecord record) {
        KeyFunctionBlock block = resetKeyFunctionBlock();
        block[static_cast<std::size_t>(keyIndexOf(kKeyA))] = record;
        return buildKeyTable(block, {}, defaults, 128);
    };
    const auto decodedA = [&](const KeyTable& table) {
        return decodeKeyTable(table, defaults, 128)[static_cast<std::size_t>(keyIndexOf(kKeyA))];
    };
    // Left Shift both ways.
    const KeyTable shift = build(recordOf(KeyFunctionType::SingleKey, 0x02A));
    // Left Shift and media 6 come back unchanged after a build and decode.
    EXPECT_EQ(keyTableEntryAt(shift, position), (KeyTableEntry{2, 1, 0x02}));
    EXPECT_EQ(decodedA(shift), recordOf(KeyFunctionType::SingleKey, 0x02A));
    // Media 6 both ways.
    const KeyTable media = build(recordOf(KeyFunctionType::Media, 6));
    EXPECT_EQ(keyTableEntryAt(media, position), (KeyTableEntry{3, 0xE9, 0x00}));
    EXPECT_EQ(decodedA(media), recordOf(KeyFunctionType::Media, 6));
    // LaunchProgram leaves the default entry, which decodes as Default.
    const KeyTable launch = build(recordOf(KeyFunctionType::LaunchProgram, 16));
    // LaunchProgram is not kept in the table, so its value is lost and it returns as Default.
    EXPECT_EQ(launch, build(recordOf(KeyFunctionType::Default)));
    EXPECT_EQ(decodedA(launch), recordOf(KeyFunctionType::Default));
    // TextBlock and Disabled both build [0,0,0] and decode as Disabled.
    const KeyTable text = build(recordOf(KeyFunctionType::TextBlock, 16));
    // TextBlock's value is lost the same way and it returns as Disabled.
    EXPECT_EQ(text, build(recordOf(KeyFunctionType::Disabled)));
    EXPECT_EQ(keyTableEntryAt(text, position), KeyTableEntry{});
    EXPECT_EQ(decodedA(text), recordOf(KeyFunctionType::Disabled));
}

TEST(DecodeKeyTable, PositionsWithoutAKeyAreSkipped) {
    const auto& defaults = builtInKeyTable();
    std::array<std::uint8_t, 512> table{};
    // 0x55 differs from every built-in entry, so no position counts as unchanged.
    std::fill(table.begin(), table.end(), std::uint8_t{0x55});  // differs everywhere
    const KeyFunctionBlock block = decodeKeyTable(table, defaults, 128);
    // [0x55, 0x55, 0x55] is an unknown kind: every key of the built-in table is Disabled, and
    // nothing else is touched.
    for (std::size_t k = 0; k < block.size(); ++k) {
        const KeyCode code = keyCodeOfIndex(static_cast<int>(k));
        // A record counts as named only when its key appears somewhere in the default table; all
        // other records must stay exactly as reset.
        const bool named = code != kNoKey && positionOfKey(defaults, code) >= 0;
        KeyFunctionRecord expected;
        expected.extra = gKeyIdentifier(static_cast<int>(k));
        if (named) {
            expected.type = KeyFunctionType::Disabled;
        }
        EXPECT_EQ(block[k], expected) << k;
    }
}

TEST(DecodeKeyTable, OnlyThePositionsBothTablesHoldAreRead) {
    const auto defaults = factoryTableWithLastKey();
    std::array<std::uint8_t, 512> table = defaults;
    const int last = 127;
    const KeyCode lastKey = keyCodeOfEntry(keyTableEntryAt(defaults, last));
    ASSERT_NE(lastKey, kNoKey);
    // Position 127 names a G key in the defaults, so {0, 0, 0} there decodes as Disabled whenever
    // the position is read.
    setKeyTableEntry(table, last, {0, 0, 0});
    const auto lastRecord = [&](const KeyFunctionBlock& block) {
        return block[static_cast<std::size_t>(keyIndexOf(lastKey))].type;
    };
    EXPECT_EQ(lastRecord(decodeKeyTable(table, defaults, 128)), KeyFunctionType::Disabled);
    // At 126 positions, position 127 is not read and the key stays Default.
    EXPECT_EQ(lastRecord(decodeKeyTable(table, defaults, 126)), KeyFunctionType::Default);
    // Position 127 needs bytes 381–383, that is 384 bytes: a 382-byte table or a 383-byte default
    // table lacks it, so it is skipped.
    EXPECT_EQ(lastRecord(decodeKeyTable(std::span(table).first(382), defaults, 128)),
              KeyFunctionType::Default);
    EXPECT_EQ(lastRecord(decodeKeyTable(table, std::span(defaults).first(383), 128)),
              KeyFunctionType::Default);
    // Empty tables and a negative count read nothing and give a plain reset block.
    EXPECT_EQ(decodeKeyTable({}, {}, 128), resetKeyFunctionBlock());
    EXPECT_EQ(decodeKeyTable(table, defaults, -1), resetKeyFunctionBlock());
}

TEST(DecodeKeyTable, ADecodedBlockStartsFromAResetBlock) {
    const auto& defaults = factoryKeyTable();
    // Every position equals its default, so the result is the reset block, G-key identifiers
    // included.
    const KeyFunctionBlock block = decodeKeyTable(defaults, defaults, 128);
    EXPECT_EQ(block, resetKeyFunctionBlock());
}

}  // namespace
}  // namespace quillmar
