// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "macros/macro_block.h"

#include <gtest/gtest.h>

#include <vector>

#include "keys/little_endian.h"

namespace quillmar {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Views the first kMacroBlockSize bytes as the fixed-size span that fromBytes takes, so the vector
// must hold at least that many bytes.
std::span<const std::uint8_t, kMacroBlockSize> whole(const Bytes& bytes) {
    return std::span<const std::uint8_t, kMacroBlockSize>(bytes.data(), kMacroBlockSize);
}

// The buffer starts as 0xCC so that the tests show toBytes writes every byte of the block, padding
// and unused action slots included, and leaves none of the old content.
Bytes bytesOf(const MacroBlock& block) {
    Bytes bytes(kMacroBlockSize, 0xCC);
    block.toBytes(std::span<std::uint8_t, kMacroBlockSize>(bytes.data(), kMacroBlockSize));
    return bytes;
}

TEST(MacroAction, BytesAreDelayKeyState) {
    // An action is eight bytes: the delay as a little-endian u32, then the key as a u16, then the
    // state byte, then a zero byte. Here 0x01020304 comes out as 4, 3, 2, 1 and a release is
    // stored as 1.
    const MacroAction action{0x01020304, 0x02A, kMacroRelease};
    std::array<std::uint8_t, kMacroActionSize> bytes{};
    action.toBytes(bytes);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 8>{4, 3, 2, 1, 0x2A, 0, 1, 0}));
    EXPECT_EQ(MacroAction::fromBytes(bytes), action);
}

TEST(MacroAction, OtherStatesAreStoredAsPress) {
    // State byte 7 is not a release, so it reads back as a press; writing state 2 likewise stores
    // 0 at byte 6.
    const std::array<std::uint8_t, 8> bytes{10, 0, 0, 0, 0x1E, 0, 7, 0};
    const MacroAction action = MacroAction::fromBytes(bytes);
    EXPECT_EQ(action.state, kMacroPress);
    EXPECT_TRUE(action.isPress());
    std::array<std::uint8_t, 8> again{};
    MacroAction{10, 0x1E, 2}.toBytes(again);
    EXPECT_EQ(again[6], 0);
}

TEST(MacroBlock, LayoutOfEveryField) {
    // Block layout: a UTF-16 name in bytes 0 to 499, cycles at 500, a zero byte at 501, newFlag at
    // 502, zero at 504, identifier at 506, action count at 508, zero at 510, then eight-byte
    // actions from 512.
    MacroBlock block;
    block.name = u"Ab";
    block.cycles = 200;
    block.newFlag = 1;
    block.identifier = 42;
    block.actions = {{100, 0x01E, kMacroPress}, {0, 0x01E, kMacroRelease}};
    const Bytes bytes = bytesOf(block);
    // 512 header bytes plus 4000 actions of 8 bytes each give 32512.
    ASSERT_EQ(bytes.size(), 32512u);
    EXPECT_EQ(loadLe16(bytes, 0), u'A');
    EXPECT_EQ(loadLe16(bytes, 2), u'b');
    EXPECT_EQ(loadLe16(bytes, 4), 0);  // terminator
    EXPECT_EQ(bytes[500], 200);
    EXPECT_EQ(bytes[501], 0);
    EXPECT_EQ(loadLe16(bytes, 502), 1);
    EXPECT_EQ(loadLe16(bytes, 504), 0);
    EXPECT_EQ(loadLe16(bytes, 506), 42);
    EXPECT_EQ(loadLe16(bytes, 508), 2);
    EXPECT_EQ(loadLe16(bytes, 510), 0);
    EXPECT_EQ(loadLe32(bytes, 512), 100u);
    EXPECT_EQ(loadLe16(bytes, 516), 0x01E);
    EXPECT_EQ(loadLe16(bytes, 518), 0);
    // The second action starts at 520: delay at 520, key at 524, and the release state as 1 at
    // 526.
    EXPECT_EQ(loadLe32(bytes, 520), 0u);
    EXPECT_EQ(loadLe16(bytes, 526), 1);
    // Everything else is 0, the previous content of the buffer included.
    for (std::size_t i = 528; i < bytes.size(); ++i) {
        ASSERT_EQ(bytes[i], 0) << i;
    }
    for (std::size_t i = 6; i < 500; ++i) {
        ASSERT_EQ(bytes[i], 0) << i;
    }
    EXPECT_EQ(MacroBlock::fromBytes(whole(bytes)), block);
}

TEST(MacroBlock, AFullBlockRoundTrips) {
    MacroBlock block;
    // 249 UTF-16 units take 498 bytes, which leaves bytes 498 and 499 for the terminator.
    block.name = std::u16string(249, u'\u5B8F');
    block.cycles = 255;
    block.identifier = 100;
    // 4000 actions fill offsets 512 to 32511 exactly. Keys cycle below 0x17F and the states
    // alternate, so each slot holds different bytes.
    for (std::uint32_t i = 0; i < 4000; ++i) {
        block.actions.push_back(
            {i * 10, static_cast<KeyCode>(i % 0x17F), i % 2 == 0 ? kMacroPress : kMacroRelease});
    }
    const Bytes bytes = bytesOf(block);
    EXPECT_EQ(loadLe16(bytes, 2 * 249), 0);  // the terminator fits in the 500 bytes
    EXPECT_EQ(MacroBlock::fromBytes(whole(bytes)), block);
}

// Blocks of a file: an action count above 4000 reads 4000 actions, never beyond the block.
TEST(MacroBlock, ActionCountsFromFilesAreClampedTo4000) {
    Bytes bytes(kMacroBlockSize, 0);
    // The count field claims 0xFFFF actions. Delay 77 goes into the last slot, at offset 512 + 8 *
    // 3999 = 32504.
    storeLe16(bytes, 508, 0xFFFF);
    storeLe32(bytes, 512 + 8 * 3999, 77);
    const MacroBlock block = MacroBlock::fromBytes(whole(bytes));
    ASSERT_EQ(block.actions.size(), 4000u);
    // The last action read is the one in the final slot, so reading stopped at the end of the
    // block.
    EXPECT_EQ(block.actions.back().delay, 77u);
    // Written back, the block says 4000.
    EXPECT_EQ(loadLe16(bytesOf(block), 508), 4000);
}

// Blocks of a file: a name without a terminator ends after 249 characters.
TEST(MacroBlock, NamesFromFilesAreTerminated) {
    Bytes bytes(kMacroBlockSize, 0);
    // 250 units of 'x' fill all 500 name bytes with no zero unit.
    for (std::size_t i = 0; i < 250; ++i) {
        storeLe16(bytes, 2 * i, u'x');
    }
    storeLe16(bytes, 500, 0x0101);  // cycles 1 and a non-zero reserved byte right after the name
    const MacroBlock block = MacroBlock::fromBytes(whole(bytes));
    EXPECT_EQ(block.name, std::u16string(249, u'x'));
    EXPECT_EQ(block.cycles, 1);
    const Bytes again = bytesOf(block);
    // When written back, the 250th unit (bytes 498 and 499) is the terminator, and the reserved
    // byte is written as 0.
    EXPECT_EQ(loadLe16(again, 498), 0);
    EXPECT_EQ(again[501], 0);
}

// Blocks of a file: cycles 0 would be sent to the keyboard as is; it reads as 1.
TEST(MacroBlock, CyclesFromFilesAreBroughtInto1To255) {
    // Pairs of stored and read values: only 0 is changed, and it becomes 1.
    const std::pair<std::uint8_t, std::uint8_t> cases[] = {{0, 1}, {1, 1}, {7, 7}, {255, 255}};
    for (const auto& [stored, read] : cases) {
        Bytes bytes(kMacroBlockSize, 0);
        bytes[500] = stored;
        EXPECT_EQ(MacroBlock::fromBytes(whole(bytes)).cycles, read) << int{stored};
    }
}

TEST(MacroBlock, NamesEndAtTheirFirstZeroAndAreCutWhenWritten) {
    Bytes bytes(kMacroBlockSize, 0);
    storeLe16(bytes, 0, u'a');
    storeLe16(bytes, 4, u'c');  // after the terminator: not part of the name
    EXPECT_EQ(MacroBlock::fromBytes(whole(bytes)).name, u"a");

    MacroBlock block;
    block.name = std::u16string(300, u'y');
    // A zero at index 10 ends the name when it is written, so only the first 10 units come back.
    block.name[10] = u'\0';
    EXPECT_EQ(MacroBlock::fromBytes(whole(bytesOf(block))).name, std::u16string(10, u'y'));
    block.name = std::u16string(300, u'y');
    // 300 units are cut to the 249 that fit before the terminator.
    EXPECT_EQ(MacroBlock::fromBytes(whole(bytesOf(block))).name, std::u16string(249, u'y'));
}

TEST(MacroBlock, MoreThan4000ActionsAreNotWritten) {
    MacroBlock block;
    // 4100 actions: only the first 4000 are written, and the count field says 4000.
    block.actions.resize(4100, MacroAction{10, 0x1E, kMacroPress});
    const Bytes bytes = bytesOf(block);
    EXPECT_EQ(loadLe16(bytes, 508), 4000);
    EXPECT_EQ(MacroBlock::fromBytes(whole(bytes)).actions.size(), 4000u);
}

// macroNameFromText turns UTF-8 into UTF-16 and cuts the result to 249 units; macroNameText turns
// UTF-16 back into UTF-8.
TEST(MacroNames, TextConversions) {
    EXPECT_EQ(macroNameFromText("Macro1"), u"Macro1");
    EXPECT_EQ(macroNameFromText("\xE5\xAE\x8F"
                                "3"),
              u"\u5B8F3");
    EXPECT_EQ(macroNameFromText("\xF0\x9F\x8E\xB9"), u"\U0001F3B9");  // a surrogate pair
    EXPECT_EQ(macroNameFromText(std::string(400, 'z')), std::u16string(249, u'z'));
    EXPECT_EQ(macroNameText(u"\u5B8F3"),
              "\xE5\xAE\x8F"
              "3");
    EXPECT_EQ(macroNameText(u"\U0001F3B9"), "\xF0\x9F\x8E\xB9");
    // A lone surrogate does not vanish; it comes out as the three-byte sequence shown.
    EXPECT_EQ(macroNameText(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");  // lone surrogate
}

}  // namespace
}  // namespace quillmar
