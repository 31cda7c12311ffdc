// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <set>

#include "keys/function_keys.h"
#include "keys/hid_usage.h"
#include "keys/key_code_table.h"
#include "keys/media_keys.h"
#include "keys/modifier_keys.h"
#include "keys/mouse_actions.h"
#include "keys/release_only_keys.h"

namespace quillmar {
namespace {

// Each media key must agree with the table three ways: usageOf gives the consumer page with its
// usage, its row carries the same language key, and its usage looks back up to the same code.
TEST(MediaKeys, EachEntryAgreesWithTheKeyCodeTable) {
    for (const MediaKey& key : kMediaKeys) {
        EXPECT_EQ(usageOf(key.code), (HidUsage{kConsumerPage, key.consumerUsage}))
            << key.languageKey;
        EXPECT_EQ(keyCodeRowOf(key.code).languageKey, key.languageKey);
        EXPECT_EQ(keyCodeOfUsage(kConsumerPage, key.consumerUsage), key.code);
    }
}

TEST(MediaKeys, PositionsAndRanges) {
    // Media positions run from 0 to 17, and 18 and -1 give nullopt. mediaPositionOfUsage inverts
    // by consumer usage and gives nullopt for a usage not in the list, such as 0x0E8.
    EXPECT_EQ(mediaKeyAt(0)->code, 0x16D);
    EXPECT_EQ(mediaKeyAt(6)->consumerUsage, 0x0E9);
    EXPECT_EQ(mediaKeyAt(17)->code, 0x16C);
    EXPECT_EQ(mediaKeyAt(18), std::nullopt);
    EXPECT_EQ(mediaKeyAt(-1), std::nullopt);
    EXPECT_EQ(mediaPositionOfUsage(0x0E9), 6);
    EXPECT_EQ(mediaPositionOfUsage(0x18A), 17);
    EXPECT_EQ(mediaPositionOfUsage(0x0E8), std::nullopt);
}

// Across codes 0 to 0x220, which reaches past the G keys, isMediaKey must be true for exactly the
// 18 listed codes.
TEST(MediaKeys, TheMediaSetIsExactlyTheListsCodes) {
    std::set<KeyCode> listed;
    for (const MediaKey& key : kMediaKeys) {
        listed.insert(key.code);
    }
    EXPECT_EQ(listed.size(), 18u);
    for (std::uint32_t code = 0; code <= 0x220; ++code) {
        EXPECT_EQ(isMediaKey(static_cast<KeyCode>(code)),
                  listed.count(static_cast<KeyCode>(code)) == 1)
            << std::hex << code;
    }
}

TEST(FunctionKeys, ElevenLanguageKeys) {
    // Indices 0 to 10 give FUNC_KEY_DESC1 to FUNC_KEY_DESC11, numbered from one in the text.
    // Indices out of range give empty strings, for the name as well.
    EXPECT_EQ(functionKeyLanguageKey(0), "FUNC_KEY_DESC1");
    EXPECT_EQ(functionKeyLanguageKey(10), "FUNC_KEY_DESC11");
    EXPECT_EQ(functionKeyLanguageKey(11), "");
    EXPECT_EQ(functionKeyLanguageKey(-1), "");
    EXPECT_EQ(functionKeyName(11), "");
}

TEST(MouseActions, ListOrder) {
    // Positions 0 to 4 give these five codes, and out-of-range positions give kNoKey.
    // mouseActionPosition inverts them and gives nullopt for 0x170. Each action's language key
    // must match its table row.
    EXPECT_EQ(mouseActionCode(0), 0x171);
    EXPECT_EQ(mouseActionCode(1), 0x172);
    EXPECT_EQ(mouseActionCode(2), 0x173);
    EXPECT_EQ(mouseActionCode(3), 0x161);
    EXPECT_EQ(mouseActionCode(4), 0x162);
    EXPECT_EQ(mouseActionCode(5), kNoKey);
    EXPECT_EQ(mouseActionCode(-1), kNoKey);
    EXPECT_EQ(mouseActionPosition(0x172), 1);
    EXPECT_EQ(mouseActionPosition(0x162), 4);
    EXPECT_EQ(mouseActionPosition(0x170), std::nullopt);
    for (const MouseAction& action : kMouseActions) {
        EXPECT_EQ(keyCodeRowOf(action.code).languageKey, action.languageKey);
    }
}

struct ModifierCase {
    std::uint8_t bits;
    KeyCode code;
};

class ModifierKeyCode : public ::testing::TestWithParam<ModifierCase> {};

// The lowest set bit wins. For example, 0x22 has bits 0x02 and 0x20, so 0x02 (0x02A) is chosen,
// and 0xC0 resolves through bit 0x40 to 0x138.
TEST_P(ModifierKeyCode, TakesTheLowestSetBit) {
    EXPECT_EQ(modifierKeyCode(GetParam().bits), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModifierKeyCode,
                         ::testing::Values(ModifierCase{0x00, kNoKey}, ModifierCase{0x01, 0x01D},
                                           ModifierCase{0x02, 0x02A}, ModifierCase{0x04, 0x038},
                                           ModifierCase{0x08, 0x15B}, ModifierCase{0x10, 0x11D},
                                           ModifierCase{0x20, 0x036}, ModifierCase{0x40, 0x138},
                                           ModifierCase{0x80, 0x15C}, ModifierCase{0x22, 0x02A},
                                           ModifierCase{0xFF, 0x01D}, ModifierCase{0xC0, 0x138}));

// For every listed modifier, bit and code must invert each other. 0x136, the second Right Shift
// row, has no modifier bit; only 0x036 carries one.
TEST(ModifierKeys, BitIsTheInverse) {
    for (const ModifierKey& key : kModifierKeys) {
        EXPECT_EQ(modifierBit(key.code), key.bit);
        EXPECT_EQ(modifierKeyCode(key.bit), key.code);
        EXPECT_TRUE(isModifierKey(key.code));
    }
    EXPECT_EQ(modifierBit(0x01E), 0);
    EXPECT_EQ(modifierBit(0x136), 0);
    EXPECT_FALSE(isModifierKey(0x000));
}

TEST(ReleaseOnlyKeys, ExactlyFourKeys) {
    // Scans every code below 0x300 and requires exactly four release-only keys, then names all
    // four.
    int count = 0;
    for (std::uint32_t code = 0; code < 0x300; ++code) {
        if (isReleaseOnlyKey(static_cast<KeyCode>(code))) {
            ++count;
        }
    }
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(isReleaseOnlyKey(0x054));
    EXPECT_TRUE(isReleaseOnlyKey(0x071));
    EXPECT_TRUE(isReleaseOnlyKey(0x072));
    EXPECT_TRUE(isReleaseOnlyKey(0x137));
}

}  // namespace
}  // namespace quillmar
