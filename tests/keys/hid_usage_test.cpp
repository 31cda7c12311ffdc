// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keys/hid_usage.h"

#include <gtest/gtest.h>

#include "keys/key_code_table.h"

namespace quillmar {
namespace {

// A key code and the HidUsage that usageOf must return for it. An empty {} stands for the default
// HidUsage, which is expected for codes without a usage.
struct UsageCase {
    KeyCode code;
    HidUsage usage;
};

class UsageOf : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageOf, MapsTheUsageByteToPageAndUsage) {
    EXPECT_EQ(usageOf(GetParam().code), GetParam().usage);
}

// Pause (0x045) and Break (0x146) share keyboard usage 0x48. Codes 0x054, 0x064, 0x16E and 0x000,
// and codes past the table (0x200, 0x2FF, 0xFFFF), give the default HidUsage.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageOf,
    ::testing::Values(
        UsageCase{0x01E, {7, 0x04}}, UsageCase{0x045, {7, 0x48}}, UsageCase{0x146, {7, 0x48}},
        UsageCase{0x02A, {7, 0xE1}}, UsageCase{0x120, {12, 0xE2}}, UsageCase{0x130, {12, 0x0E9}},
        UsageCase{0x119, {12, 0x0B5}}, UsageCase{0x16D, {12, 0x183}}, UsageCase{0x15E, {1, 0x81}},
        UsageCase{0x163, {1, 0x83}}, UsageCase{0x171, {2, 0xF1}}, UsageCase{0x162, {2, 0xF5}},
        // usage bytes 0xD2..0xD5 lie outside the consumer range: keyboard page
        UsageCase{0x174, {7, 0xD2}}, UsageCase{0x17C, {7, 0xD5}}, UsageCase{0x054, {}},
        UsageCase{0x064, {}}, UsageCase{0x16E, {}}, UsageCase{0x000, {}}, UsageCase{0x200, {}},
        UsageCase{0x2FF, {}}, UsageCase{0xFFFF, {}}));

struct CodeCase {
    std::uint16_t page;
    std::uint16_t usage;
    KeyCode code;
};

class KeyCodeOfUsage : public ::testing::TestWithParam<CodeCase> {};

TEST_P(KeyCodeOfUsage, FindsTheFirstRowWithTheUsageByte) {
    EXPECT_EQ(keyCodeOfUsage(GetParam().page, GetParam().usage), GetParam().code);
}

// Page 7 usage 0x48 returns Pause, not Break, because Pause's row comes first. Page 2 usage 0xF1
// gives kNoKey even though usageOf maps 0x171 to it, so the reverse lookup does not cover page 2.
// Unknown pages 0 and 9 also give kNoKey.
INSTANTIATE_TEST_SUITE_P(Cases, KeyCodeOfUsage,
                         ::testing::Values(CodeCase{7, 0x48, 0x045}, CodeCase{7, 0x04, 0x01E},
                                           CodeCase{7, 0xE5, 0x036}, CodeCase{7, 0x53, 0x145},
                                           CodeCase{7, 0x00, kNoKey}, CodeCase{7, 0x148, kNoKey},
                                           CodeCase{7, 0xE8, kNoKey}, CodeCase{12, 0xE2, 0x120},
                                           CodeCase{12, 0x183, 0x16D}, CodeCase{12, 0x999, kNoKey},
                                           CodeCase{1, 0x81, 0x15E}, CodeCase{1, 0x83, 0x163},
                                           CodeCase{1, 0x84, kNoKey}, CodeCase{1, 0x04, kNoKey},
                                           CodeCase{2, 0xF1, kNoKey}, CodeCase{9, 0x01, kNoKey},
                                           CodeCase{0, 0x04, kNoKey}));

// Round trip over every row. Rows with no usage or on kMousePseudoPage are skipped; every other
// row's usage must look back up to the same code, except the two rows that share a usage with an
// earlier row.
TEST(HidUsage, EveryKeyWithAUsageIsFoundAgainUnlessAnEarlierRowSharesIt) {
    for (int row = 0; row < kKeyCodeTableRows; ++row) {
        const KeyCode code = keyCodeOfIndex(row);
        const HidUsage usage = usageOf(code);
        if (usage.page == kNoUsagePage || usage.page == kMousePseudoPage) {
            continue;
        }
        const KeyCode found = keyCodeOfUsage(usage.page, usage.usage);
        if (code == 0x146 || code == 0x136) {
            // Break (0x146) must resolve to Pause (0x045), and the second Right Shift row (0x136)
            // must resolve to 0x036.
            EXPECT_EQ(found, code == 0x146 ? 0x045 : 0x036);  // Break -> Pause, Right Shift
        } else {
            EXPECT_EQ(found, code) << "row " << row;
        }
    }
}

}  // namespace
}  // namespace quillmar
