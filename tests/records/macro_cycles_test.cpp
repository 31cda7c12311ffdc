// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A macro's cycle count reads the same whichever way the macro comes in: from a macro block of a
// file or the settings image, or from the macro area read from the keyboard.
#include <gtest/gtest.h>

#include <vector>

#include "macros/macro_area.h"
#include "macros/macro_block.h"

namespace quillmar {
namespace {

struct CyclesCase {
    std::uint8_t stored;
    std::uint8_t read;
};

constexpr CyclesCase kCases[] = {{0, 1}, {1, 1}, {2, 2}, {7, 7}, {254, 254}, {255, 255}};

std::uint8_t cyclesFromFileBlock(std::uint8_t stored) {
    std::vector<std::uint8_t> bytes(kMacroBlockSize, 0);
    bytes[500] = stored;
    return MacroBlock::fromBytes(
               std::span<const std::uint8_t, kMacroBlockSize>(bytes.data(), kMacroBlockSize))
        .cycles;
}

// An area of the keyboard with one macro of one action and no name, whose entry holds `stored`.
std::vector<std::uint8_t> keyboardAreaWithCycles(std::uint8_t stored) {
    MacroBlock block;
    block.name = u"m";
    block.identifier = 1;
    block.cycles = 1;
    block.actions = {{10, 0x01E, kMacroPress}};
    std::vector<std::uint8_t> area = writeMacroArea({block}, false);
    // Header, one offset, then the entry: u16 action count, u8 cycles.
    const std::size_t entry = kMacroAreaHeaderSize + 2;
    area.at(entry + 2) = stored;
    return area;
}

TEST(MacroCycles, TheKeyboardsAreaReadsTheCycleCountAsAFileDoes) {
    for (const CyclesCase& c : kCases) {
        const MacroList decoded = decodeMacroArea(keyboardAreaWithCycles(c.stored), u"Macro");
        ASSERT_EQ(decoded.size(), 1u) << int{c.stored};
        EXPECT_EQ(decoded[0].cycles, c.read) << "from the keyboard, stored " << int{c.stored};
        EXPECT_EQ(cyclesFromFileBlock(c.stored), c.read) << "from a file, stored " << int{c.stored};
    }
}

TEST(MacroCycles, ACycleCountOfZeroFromTheKeyboardIsWrittenBackAsOne) {
    const MacroList decoded = decodeMacroArea(keyboardAreaWithCycles(0), u"Macro");
    ASSERT_EQ(decoded.size(), 1u);
    const std::vector<std::uint8_t> again = writeMacroArea(decoded, false);
    EXPECT_EQ(again.at(kMacroAreaHeaderSize + 2 + 2), 1);
}

}  // namespace
}  // namespace quillmar
