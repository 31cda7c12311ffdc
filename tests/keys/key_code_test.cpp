// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keys/key_code.h"

#include <gtest/gtest.h>

namespace quillmar {
namespace {

// A key code and the table index that keyIndexOf must return for it.
struct IndexCase {
    KeyCode code;
    int index;
};

class KeyIndexOf : public ::testing::TestWithParam<IndexCase> {};

TEST_P(KeyIndexOf, PlacesEveryKindOfCode) {
    EXPECT_EQ(keyIndexOf(GetParam().code), GetParam().index);
}

// Codes 0x000 to 0x0FF keep their value, 0x100 to 0x1FF move down by 128 (0x145 gives 197), and
// codes from 0x200 up move down by 256 (0x211 gives 273). As a result, 0x080 to 0x0FF and 0x100 to
// 0x17F share indices 128 to 255.
INSTANTIATE_TEST_SUITE_P(Cases, KeyIndexOf,
                         ::testing::Values(IndexCase{0x000, 0}, IndexCase{0x045, 69},
                                           IndexCase{0x07F, 127}, IndexCase{0x0FF, 255},
                                           IndexCase{0x100, 128}, IndexCase{0x11D, 0x9D},
                                           IndexCase{0x145, 197}, IndexCase{0x1FF, 383},
                                           IndexCase{0x200, 256}, IndexCase{0x211, 273},
                                           IndexCase{0xFFFF, 0xFFFF - 256}));

struct CodeCase {
    int index;
    KeyCode code;
};

class KeyCodeOfIndex : public ::testing::TestWithParam<CodeCase> {};

TEST_P(KeyCodeOfIndex, CoversTheKeyCodeTableOnly) {
    EXPECT_EQ(keyCodeOfIndex(GetParam().index), GetParam().code);
}

// Indices 0 to 127 give the plain code, and 128 to 255 give the extended codes (255 gives 0x17F).
// Negative indices and those from 256 up give kNoKey.
INSTANTIATE_TEST_SUITE_P(Cases, KeyCodeOfIndex,
                         ::testing::Values(CodeCase{0, 0}, CodeCase{69, 0x045},
                                           CodeCase{127, 0x07F}, CodeCase{128, 0x100},
                                           CodeCase{197, 0x145}, CodeCase{255, 0x17F},
                                           CodeCase{256, kNoKey}, CodeCase{511, kNoKey},
                                           CodeCase{-1, kNoKey}, CodeCase{100000, kNoKey}));

// The two functions are checked as inverses only starting from a table index, since keyIndexOf
// sends two codes to each index from 128 to 255.
TEST(KeyCodes, IndexAndCodeAreInversesOverTheTable) {
    for (int index = 0; index < kKeyCodeTableRows; ++index) {
        EXPECT_EQ(keyIndexOf(keyCodeOfIndex(index)), index);
    }
}

TEST(KeyCodes, GKeys) {
    // G keys 1 to 18 map to 0x200 to 0x211, while 0 and 19 give kNoKey. G3's code has index 258,
    // following the 256-offset rule.
    EXPECT_EQ(gKeyCode(1), 0x200);
    EXPECT_EQ(gKeyCode(18), 0x211);
    EXPECT_EQ(gKeyCode(0), kNoKey);
    EXPECT_EQ(gKeyCode(19), kNoKey);
    EXPECT_EQ(keyIndexOf(gKeyCode(3)), 258);
    EXPECT_TRUE(isGKeyCode(0x200));
    EXPECT_TRUE(isGKeyCode(0x211));
    EXPECT_FALSE(isGKeyCode(0x212));
    EXPECT_FALSE(isGKeyCode(0x1FF));
}

TEST(KeyCodes, MouseKeys) {
    // All five mouse key constants must pass isMouseKey, while 0x170 and the letter key 0x01E must
    // not.
    for (const KeyCode code : {kWheelUp, kWheelDown, kMouseLeft, kMouseRight, kMouseMiddle}) {
        EXPECT_TRUE(isMouseKey(code)) << code;
    }
    EXPECT_FALSE(isMouseKey(0x170));
    EXPECT_FALSE(isMouseKey(0x01E));
}

}  // namespace
}  // namespace quillmar
