// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "macros/macro_area.h"

#include <gtest/gtest.h>

#include <vector>

#include "keys/little_endian.h"
#include "tests/records/test_language.h"

namespace quillmar {
namespace {

// Builds a block with the given name, actions, cycles and identifier; the new flag stays at
// MacroBlock's default.
MacroBlock macro(std::u16string name, std::vector<MacroAction> actions, std::uint8_t cycles = 1,
                 std::uint16_t id = 1) {
    MacroBlock block;
    block.name = std::move(name);
    block.actions = std::move(actions);
    block.cycles = cycles;
    block.identifier = id;
    return block;
}

// One macro with a 2-character name and 2 actions.
MacroList exampleList() {
    return {macro(u"Hi", {{1234, 0x02A, kMacroPress}, {20, 0x01E, kMacroRelease}}, 3, 9)};
}

TEST(MacroArea, SizesOfTheExample) {
    // 16 header bytes, a 2-byte offset, a 4-byte entry header and two 4-byte actions make 30. The
    // name adds 2 bytes per character, giving 34. An empty list is the header alone.
    EXPECT_EQ(macroAreaLength(exampleList(), false), 30u);
    EXPECT_EQ(macroAreaLength(exampleList(), true), 34u);
    EXPECT_EQ(macroAreaLength({}, true), 16u);
}

TEST(MacroArea, TheExampleWithNames) {
    const MacroAreaEncoding encoding = encodeMacroArea(exampleList(), 34);
    EXPECT_EQ(encoding.outcome, MacroAreaOutcome::WithNames);
    // The header holds the marker, then the length, the count and the names flag as 16-bit
    // little-endian words. Each action is a control word followed by bytes a and b. 0xA07B has
    // press bit 0x8000, kind 2 in bits 12 to 14, and 1234 / 10 = 123 = 0x07B in the low 12 bits.
    // The name follows the actions in UTF-16 little endian.
    const MacroArea expected{
        0xAA, 0x55, 34,  0,    1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // header
        18,   0,                                                    // offset table
        2,    0,    3,   2,     // 2 actions, 3 cycles, name of 2
        123,  0xA0, 1,   0x02,  // 1234 ms, keyboard, press: [1, left Shift bit]
        2,    0x20, 2,   0x04,  // 20 ms, keyboard, release: [2, usage of A]
        'H',  0,    'i', 0};
    EXPECT_EQ(encoding.area, expected);
    // Fitting with names needs no message, so the key is empty.
    EXPECT_EQ(macroAreaMessageKey(encoding.outcome), "");
}

TEST(MacroArea, TheExampleWithoutNamesWhenOnlyThatFits) {
    // 33 is one byte below the named form, so the names are dropped: the flag word is 0, the name
    // length byte is 0 and the length is 30.
    const MacroAreaEncoding encoding = encodeMacroArea(exampleList(), 33);
    EXPECT_EQ(encoding.outcome, MacroAreaOutcome::WithoutNames);
    EXPECT_EQ(macroAreaMessageKey(encoding.outcome), "EXTRA_PROFILE_SPACE_TIGHT");
    const MacroArea expected{0xAA, 0x55, 30, 0, 1, 0, 0, 0,   0,    0, 0, 0, 0,    0, 0,
                             0,    18,   0,  2, 0, 3, 0, 123, 0xA0, 1, 2, 2, 0x20, 2, 4};
    EXPECT_EQ(encoding.area, expected);
    // A limit equal to the unnamed length still fits.
    EXPECT_EQ(encodeMacroArea(exampleList(), 30).outcome, MacroAreaOutcome::WithoutNames);
}

TEST(MacroArea, FailsWhenNotEvenTheFormWithoutNamesFits) {
    // 29 is one below the 30 bytes of the unnamed form, so nothing is written.
    const MacroAreaEncoding encoding = encodeMacroArea(exampleList(), 29);
    EXPECT_EQ(encoding.outcome, MacroAreaOutcome::TooLong);
    EXPECT_TRUE(encoding.area.empty());
    EXPECT_EQ(macroAreaMessageKey(encoding.outcome), "EXTRA_MACRO_TOO_LONG");
    EXPECT_EQ(encodeMacroArea(exampleList(), -1).outcome, MacroAreaOutcome::TooLong);
    // An empty list still needs its 16-byte header, so a limit of 15 fails.
    EXPECT_EQ(encodeMacroArea({}, 15).outcome, MacroAreaOutcome::TooLong);
}

TEST(MacroArea, AnEmptyList) {
    // 255 × 128 = 32640 bytes is far beyond the 16 the empty list needs. Its header carries count
    // 0 and names flag 1.
    const MacroAreaEncoding encoding = encodeMacroArea({}, 255 * 128);
    EXPECT_EQ(encoding.outcome, MacroAreaOutcome::WithNames);
    EXPECT_EQ(encoding.area, (MacroArea{0xAA, 0x55, 16, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(decodeMacroArea(encoding.area, u"M").empty());
}

TEST(MacroArea, OffsetsFollowOneAnother) {
    const MacroList list{macro(u"abc", {{0, 0x1E, 0}}), macro(u"", {}),
                         macro(u"z", {{0, 0x1E, 0}, {0, 0x1E, 1}, {0, 0x1E, 0}})};
    const MacroArea area = encodeMacroArea(list, 1000).area;
    // Entries start after the 16-byte header and 3 offsets: 22, 22+4+4+6 = 36, 36+4 = 40.
    EXPECT_EQ(loadLe16(area, 16), 22);
    EXPECT_EQ(loadLe16(area, 18), 36);
    EXPECT_EQ(loadLe16(area, 20), 40);
    // The last entry is a 4-byte header, three 4-byte actions and one 2-byte character, so 40 + 18
    // = 58, the length stored at byte 2.
    EXPECT_EQ(area.size(), 40u + 4 + 12 + 2);
    EXPECT_EQ(loadLe16(area, 2), area.size());
}

// One named action with the control word and the two bytes encodeMacroAction must give; the name
// labels the instantiated test.
struct ActionCase {
    const char* name;
    MacroAction action;
    std::uint16_t control;
    std::uint8_t a, b;
};

class EncodeAction : public ::testing::TestWithParam<ActionCase> {};

TEST_P(EncodeAction, ControlWordAndBytes) {
    const ActionCase& c = GetParam();
    EXPECT_EQ(encodeMacroAction(c.action), (EncodedMacroAction{c.control, c.a, c.b}));
}

// The control word packs press in bit 15, the key kind in bits 12 to 14 and the delay in 10 ms
// steps in the low 12 bits, so 1234 ms gives 0xA07B and 9 ms gives 0. Keys without an entry, such
// as 0x054 and 0x200, encode as kind 0 with bytes 0. 0x136 takes usage 0xE5, not a modifier bit.
// Any state but kMacroRelease counts as a press.
INSTANTIATE_TEST_SUITE_P(
    Actions, EncodeAction,
    ::testing::Values(
        ActionCase{"Delay1234", {1234, 0x01E, kMacroPress}, 0xA07B, 2, 0x04},
        ActionCase{"PressLeftShift", {0, 0x02A, kMacroPress}, 0xA000, 1, 0x02},
        ActionCase{"ReleaseA", {0, 0x01E, kMacroRelease}, 0x2000, 2, 0x04},
        ActionCase{"RightCtrl", {0, 0x11D, kMacroPress}, 0xA000, 1, 0x10},
        ActionCase{"RightWin", {0, 0x15C, kMacroRelease}, 0x2000, 1, 0x80},
        ActionCase{"ExtendedRightShiftIsAUsage", {0, 0x136, kMacroRelease}, 0x2000, 2, 0xE5},
        ActionCase{"NumLock", {0, 0x145, kMacroPress}, 0xA000, 2, 0x53},
        ActionCase{"Mute", {0, 0x120, kMacroPress}, 0xB000, 0xE2, 0x00},
        ActionCase{"MyComputer", {0, 0x16B, kMacroPress}, 0xB000, 0x94, 0x01},
        ActionCase{"Power", {0, 0x15E, kMacroPress}, 0xC000, 0x81, 0x00},
        ActionCase{"Wake", {0, 0x163, kMacroRelease}, 0x4000, 0x83, 0x00},
        ActionCase{"MouseLeft", {0, 0x171, kMacroPress}, 0x9000, 1, 0x01},
        ActionCase{"MouseRight", {0, 0x172, kMacroPress}, 0x9000, 1, 0x02},
        ActionCase{"MouseMiddle", {0, 0x173, kMacroPress}, 0x9000, 1, 0x04},
        ActionCase{"WheelUp", {0, 0x161, kMacroPress}, 0x9000, 5, 0x01},
        ActionCase{"WheelDown", {0, 0x162, kMacroRelease}, 0x1000, 5, 0xFF},
        ActionCase{"SysReqHasNoUsage", {10, 0x054, kMacroPress}, 0x8001, 0, 0},
        ActionCase{"GKeyHasNoUsage", {10, 0x200, kMacroPress}, 0x8001, 0, 0},
        ActionCase{"NoKey", {10, 0, kMacroRelease}, 0x0001, 0, 0},
        ActionCase{"DelayBelow10", {9, 0x01E, kMacroRelease}, 0x2000, 2, 0x04},
        ActionCase{"Delay40950", {40950, 0x01E, kMacroRelease}, 0x2FFF, 2, 0x04},
        // Longer delays keep the longest delay the area can hold instead of wrapping.
        ActionCase{"Delay40960Saturates", {40960, 0x01E, kMacroRelease}, 0x2FFF, 2, 0x04},
        ActionCase{"Delay100000Saturates", {100000, 0x01E, kMacroPress}, 0xAFFF, 2, 0x04},
        ActionCase{"HugeDelaySaturates", {0xFFFFFFFF, 0x01E, kMacroPress}, 0xAFFF, 2, 0x04},
        ActionCase{"OtherStateIsAPress", {0, 0x01E, 2}, 0xA000, 2, 0x04}),
    [](const auto& param) { return std::string(param.param.name); });

// Decoding multiplies the low 12 bits by 10, so 0x07B returns 1230 rather than 1234, and maps a
// and b through the key table entry rules: kind 6 with 0xA2 and 3 gives 0x202. Kind 7 names no key
// but keeps its delay and press bit.
TEST(DecodeMacroAction, DelayKeyAndState) {
    EXPECT_EQ(decodeMacroAction({0xA07B, 1, 0x02}), (MacroAction{1230, 0x02A, kMacroPress}));
    EXPECT_EQ(decodeMacroAction({0x2000, 2, 0x04}), (MacroAction{0, 0x01E, kMacroRelease}));
    EXPECT_EQ(decodeMacroAction({0x3FFF, 0xE2, 0}), (MacroAction{40950, 0x120, kMacroRelease}));
    EXPECT_EQ(decodeMacroAction({0xC000, 0x81, 0}), (MacroAction{0, 0x15E, kMacroPress}));
    EXPECT_EQ(decodeMacroAction({0x9000, 5, 0xFF}), (MacroAction{0, 0x162, kMacroPress}));
    EXPECT_EQ(decodeMacroAction({0xE000, 0xA2, 3}), (MacroAction{0, 0x202, kMacroPress}));
    EXPECT_EQ(decodeMacroAction({0xF005, 1, 2}), (MacroAction{50, 0, kMacroPress}));  // kind 7
}

// 4100 actions count as 4000 in the length (16 + 2 + 4 + 16000), and the action count word at byte
// 18, the first entry's, holds 4000.
TEST(MacroArea, MoreThan4000ActionsAreNotEncoded) {
    MacroList list{macro(u"", std::vector<MacroAction>(4100, MacroAction{10, 0x1E, 0}))};
    EXPECT_EQ(macroAreaLength(list, false), 16u + 2 + 4 + 4 * 4000);
    const MacroArea area = encodeMacroArea(list, 0xFFFF).area;
    EXPECT_EQ(loadLe16(area, 18), 4000);
}

// A 300-character name is cut to 249 characters (498 bytes), and the name length byte at 21 says
// 249.
TEST(MacroArea, NamesAreCutTo249Characters) {
    MacroList list{macro(std::u16string(300, u'n'), {})};
    EXPECT_EQ(macroAreaLength(list, true), 16u + 2 + 4 + 2 * 249);
    const MacroArea area = encodeMacroArea(list, 0xFFFF).area;
    EXPECT_EQ(area[21], 249);
}

// The length and the offsets are 16-bit: an area that does not fit them is never written,
// however much macro memory the keyboard claims.
TEST(MacroArea, AreasBeyondSixteenBitsNeverFit) {
    MacroList list;
    for (int i = 0; i < 5; ++i) {
        list.push_back(macro(std::u16string(249, u'n'),
                             std::vector<MacroAction>(3200, MacroAction{10, 0x1E, 0})));
    }
    ASSERT_LE(macroAreaLength(list, false), 0xFFFFu);
    ASSERT_GT(macroAreaLength(list, true), 0xFFFFu);
    EXPECT_EQ(encodeMacroArea(list, 1 << 30).outcome, MacroAreaOutcome::WithoutNames);
    list.push_back(list.front());
    EXPECT_EQ(encodeMacroArea(list, 1 << 30).outcome, MacroAreaOutcome::TooLong);
    EXPECT_TRUE(writeMacroArea(list, false).empty());
}

// Decoding the named example returns its name and cycles, with the delay 1234 rounded down to 1230
// and identifier 9 renumbered to 1.
TEST(DecodeMacroArea, TheExampleBack) {
    const MacroList decoded = decodeMacroArea(encodeMacroArea(exampleList(), 34).area, u"M");
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].name, u"Hi");
    EXPECT_EQ(decoded[0].cycles, 3);
    EXPECT_EQ(decoded[0].identifier, 1);  // identifiers are positions + 1
    EXPECT_EQ(decoded[0].newFlag, 0);
    EXPECT_EQ(decoded[0].actions,
              (std::vector<MacroAction>{{1230, 0x02A, kMacroPress}, {20, 0x01E, kMacroRelease}}));
}

// The MACRO_NEW_PREFIX text supplies the prefix, so the three entries come back as Macro1 to
// Macro3, with identifiers 40, 7 and 2 renumbered 1 to 3.
TEST(DecodeMacroArea, AreasWithoutNamesGetNumberedNames) {
    test::TestLanguage language("MACRO_NEW_PREFIX=Macro\n");
    const MacroList list{macro(u"first", {}, 1, 40), macro(u"second", {}, 1, 7),
                         macro(u"third", {}, 1, 2)};
    const MacroList decoded = decodeMacroArea(writeMacroArea(list, false), language.texts());
    ASSERT_EQ(decoded.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(decoded[i].name, u"Macro" + std::u16string(1, static_cast<char16_t>('1' + i)));
        EXPECT_EQ(decoded[i].identifier, i + 1);
    }
}

TEST(DecodeMacroArea, AnEntryWithANameKeepsItInAnAreaWithoutTheFlag) {
    MacroArea area = writeMacroArea({macro(u"ab", {})}, true);
    // Byte 6 holds the names flag. With it cleared, an entry whose name length byte is nonzero
    // still yields its name.
    storeLe16(area, 6, 0);
    EXPECT_EQ(decodeMacroArea(area, u"M").at(0).name, u"ab");
}

TEST(DecodeMacroArea, ActionCountsAbove4000TakeTheFirst4000) {
    // 4001 actions fit a 16-bit area; only 4000 are taken, and the name after them is found.
    MacroArea area = writeMacroArea(
        {macro(u"x", std::vector<MacroAction>(4000, MacroAction{10, 0x1E, 0}))}, true);
    // The count at byte 18 is raised to 4001, and a 4001st action is inserted after the 4000th,
    // before the name, with the length at byte 2 updated to match. Decoding must still step over
    // all 4001 to reach "x".
    storeLe16(area, 18, 4001);
    area.insert(area.begin() + 22 + 4 * 4000, {0x01, 0xA0, 2, 4});
    storeLe16(area, 2, static_cast<std::uint16_t>(area.size()));
    const MacroList decoded = decodeMacroArea(area, u"M");
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].actions.size(), 4000u);
    EXPECT_EQ(decoded[0].name, u"x");
}

TEST(DecodeMacroArea, BytesAfterTheLengthAreIgnored) {
    MacroArea area = encodeMacroArea(exampleList(), 34).area;
    // Padding past the stored length of 34 with 0xEE leaves the decoded list unchanged.
    area.resize(200, 0xEE);
    EXPECT_EQ(decodeMacroArea(area, u"M").size(), 1u);
}

// Areas read from the keyboard: anything that does not fit inside the area decodes as no
// macros.
struct DamageCase {
    const char* name;
    std::size_t offset;  // where a 16-bit word is overwritten; ~0: the area is cut instead
    std::uint16_t word;
    // The area is shortened to this many bytes; 1000 leaves the 42-byte area whole.
    std::size_t cutTo;
};

class DamagedArea : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedArea, DecodesAsNoMacros) {
    const DamageCase& c = GetParam();
    // Two macros: entries at 20 (2 actions, name "Hi") and 36 (no actions, name "x").
    MacroArea area = writeMacroArea({exampleList()[0], macro(u"x", {}, 1, 2)}, true);
    // 16 header bytes and two offsets end at 20. The first entry takes 4 + 8 + 4 = 16 bytes, to
    // 36, and the second takes 4 + 2, to 42.
    ASSERT_EQ(area.size(), 42u);
    ASSERT_EQ(decodeMacroArea(area, u"M").size(), 2u);
    if (c.offset != ~std::size_t{0}) {
        storeLe16(area, c.offset, c.word);
    }
    area.resize(std::min(area.size(), c.cutTo));
    EXPECT_TRUE(decodeMacroArea(area, u"M").empty());
}

constexpr std::size_t kNoWord = ~std::size_t{0};

// Length 43 is one past the bytes, and 41 cuts the last name. Count 14 puts the end of the offset
// table at 44. Offset 40 leaves 2 bytes for a 4-byte entry header. 6 actions end at 20 + 4 + 24 =
// 48. 0x0201 at 38 sets cycles 1 and name length 2, which ends at 44.
INSTANTIATE_TEST_SUITE_P(Damages, DamagedArea,
                         ::testing::Values(DamageCase{"NoMarker", 0, 0x55AB, 1000},
                                           DamageCase{"MarkerBytesSwapped", 0, 0xAA55, 1000},
                                           DamageCase{"Empty", kNoWord, 0, 0},
                                           DamageCase{"ShorterThanTheHeader", kNoWord, 0, 15},
                                           DamageCase{"LengthBeyondTheBytes", 2, 43, 1000},
                                           DamageCase{"BytesCutBeforeTheLength", kNoWord, 0, 41},
                                           DamageCase{"LengthShorterThanTheHeader", 2, 15, 1000},
                                           DamageCase{"LengthCutsTheLastName", 2, 41, 1000},
                                           DamageCase{"CountAbove100", 4, 101, 1000},
                                           DamageCase{"CountAbove100FittingTheLength", 4, 0xFFFF,
                                                      1000},
                                           DamageCase{"OffsetTableBeyondTheLength", 4, 14, 1000},
                                           DamageCase{"OffsetIntoTheHeader", 16, 4, 1000},
                                           DamageCase{"OffsetIntoTheOffsetTable", 18, 19, 1000},
                                           DamageCase{"OffsetAtTheEnd", 18, 42, 1000},
                                           DamageCase{"OffsetLeavingNoEntryHeader", 18, 40, 1000},
                                           DamageCase{"OffsetFarBeyond", 18, 0xFFFF, 1000},
                                           DamageCase{"ActionCountBeyondTheArea", 20, 6, 1000},
                                           DamageCase{"HugeActionCount", 20, 0xFFFF, 1000},
                                           DamageCase{"NameLengthBeyondTheArea", 38, 0x0201, 1000}),
                         [](const auto& param) { return std::string(param.param.name); });

// Exactly 100 macros still decode, while the count of 101 in the damage cases is rejected.
TEST(DecodeMacroArea, AHundredMacrosAreAccepted) {
    MacroList list(100);
    for (std::uint16_t i = 0; i < 100; ++i) {
        list[i].identifier = static_cast<std::uint16_t>(i + 1);
    }
    const MacroArea area = writeMacroArea(list, false);
    EXPECT_EQ(decodeMacroArea(area, u"M").size(), 100u);
}

// The name length byte at 21 is raised to 255 and 510 bytes of 'q' are appended, with the length
// updated; decoding keeps only the first 249 characters.
TEST(DecodeMacroArea, LongStoredNamesAreCutTo249) {
    MacroArea area = writeMacroArea({macro(u"", {})}, true);
    area[21] = 255;
    area.resize(area.size() + 2 * 255, 'q');
    storeLe16(area, 2, static_cast<std::uint16_t>(area.size()));
    const MacroList decoded = decodeMacroArea(area, u"M");
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].name.size(), 249u);
}

// The header reads as length, count and names flag only from at least 16 bytes that start with the
// marker; 15 bytes or a changed first byte give nothing.
TEST(ReadMacroAreaHeader, OnlyForTheMarker) {
    const MacroArea area = encodeMacroArea(exampleList(), 34).area;
    const auto header = readMacroAreaHeader(area);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->length, 34);
    EXPECT_EQ(header->count, 1);
    EXPECT_EQ(header->namesFlag, 1);
    EXPECT_FALSE(readMacroAreaHeader(std::span(area).first(15)));
    MacroArea other = area;
    other[0] = 0;
    EXPECT_FALSE(readMacroAreaHeader(other));
}

}  // namespace
}  // namespace quillmar
