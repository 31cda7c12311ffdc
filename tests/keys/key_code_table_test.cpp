// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keys/key_code_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace quillmar {
namespace {

// Counts the non-empty rows, each of which needs a plain name. An empty row must have usage 0 and
// neither a language key nor a plain name. Row 0 must be empty.
TEST(KeyCodeTable, HoldsOneHundredAndFiftySevenKeys) {
    int rows = 0;
    for (const KeyCodeRow& row : keyCodeTable()) {
        if (!row.empty()) {
            ++rows;
            EXPECT_FALSE(row.plainName.empty());
        } else {
            EXPECT_EQ(row.usage, 0);
            EXPECT_TRUE(row.languageKey.empty());
            EXPECT_TRUE(row.plainName.empty());
        }
    }
    EXPECT_EQ(rows, 157);
    EXPECT_TRUE(keyCodeTable()[0].empty());
}

// Groups table rows by list index for rows in the key list. A non-empty row outside the list must
// carry a listIndex of at least kNotInKeyList.
TEST(KeyCodeTable, ListIndicesCoverTheAssignableListOnceExceptRightShift) {
    std::map<int, std::vector<int>> rowsOfListIndex;
    for (int row = 0; row < kKeyCodeTableRows; ++row) {
        const KeyCodeRow& entry = keyCodeTable()[static_cast<std::size_t>(row)];
        if (entry.inKeyList()) {
            rowsOfListIndex[entry.listIndex].push_back(row);
        } else if (!entry.empty()) {
            EXPECT_GE(entry.listIndex, kNotInKeyList);
        }
    }
    // There must be exactly kAssignableKeyCount distinct indices. Each is held by one row, except
    // 103, which is held by rows 54 (0x036) and 182 (0x136, since 0x136 minus 128 is 182).
    ASSERT_EQ(rowsOfListIndex.size(), static_cast<std::size_t>(kAssignableKeyCount));
    for (const auto& [listIndex, rows] : rowsOfListIndex) {
        if (listIndex == 103) {
            EXPECT_EQ(rows, (std::vector<int>{54, 182}));
        } else {
            EXPECT_EQ(rows.size(), 1u) << listIndex;
        }
    }
}

struct ListCase {
    int listIndex;
    KeyCode code;
};

class KeyCodeOfListIndex : public ::testing::TestWithParam<ListCase> {};

// keyCodeOfListIndex returns the first row carrying the index, so 103 gives 0x036 rather than
// 0x136.
TEST_P(KeyCodeOfListIndex, FindsTheFirstRow) {
    EXPECT_EQ(keyCodeOfListIndex(GetParam().listIndex), GetParam().code);
}

// The cases sample boundaries between groups of the list; for example, 63 is 0x058 and 64 jumps to
// 0x137. Indices 111 and -1, and the values 0x8000 and 0xFFFF, give kNoKey.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyCodeOfListIndex,
    ::testing::Values(ListCase{0, 0x01E}, ListCase{25, 0x02C}, ListCase{26, 0x002},
                      ListCase{35, 0x00B}, ListCase{36, 0x01C}, ListCase{40, 0x039},
                      ListCase{52, 0x03B}, ListCase{63, 0x058}, ListCase{64, 0x137},
                      ListCase{65, 0x045}, ListCase{66, 0x146}, ListCase{79, 0x145},
                      ListCase{96, 0x056}, ListCase{97, 0x15D}, ListCase{98, 0x01D},
                      ListCase{103, 0x036}, ListCase{105, 0x15C}, ListCase{106, 0x171},
                      ListCase{110, 0x162}, ListCase{111, kNoKey}, ListCase{-1, kNoKey},
                      ListCase{0x8000, kNoKey}, ListCase{0xFFFF, kNoKey}));

// Going from index to code and back must return the index. listIndexOf separates a row outside the
// list (0x054 gives kNotInKeyList) from an empty row or a code past the table (0x000, 0x200 and
// 0xFFFF give kEmptyRow).
TEST(KeyCodeTable, ListIndexOfAndKeyCodeOfListIndexRoundTrip) {
    for (int listIndex = 0; listIndex < kAssignableKeyCount; ++listIndex) {
        EXPECT_EQ(listIndexOf(keyCodeOfListIndex(listIndex)), listIndex);
    }
    EXPECT_EQ(listIndexOf(0x136), 103);  // the second Right Shift row
    EXPECT_EQ(listIndexOf(0x054), kNotInKeyList);
    EXPECT_EQ(listIndexOf(0x000), kEmptyRow);
    EXPECT_EQ(listIndexOf(0x200), kEmptyRow);
    EXPECT_EQ(listIndexOf(0xFFFF), kEmptyRow);
}

TEST(KeyCodeTable, RowsOfTheEdgeCases) {
    // Pause and Num Lock sit at 0x045 and 0x145, and Break (0x146) carries Pause's usage 0x48. F13
    // has a plain name but no language key, and 0x300, past the table, yields an empty row.
    EXPECT_EQ(keyCodeRowOf(0x045).languageKey, "IDS_KEYBOARD_PAUSE");
    EXPECT_EQ(keyCodeRowOf(0x145).languageKey, "IDS_KEYBOARD_NUM");
    EXPECT_EQ(keyCodeRowOf(0x146).usage, 0x48);
    EXPECT_EQ(keyCodeRowOf(0x064).plainName, "F13");
    EXPECT_TRUE(keyCodeRowOf(0x064).languageKey.empty());
    EXPECT_EQ(keyCodeRowOf(0x110).languageKey, "MEDIA_PREV_TRACK_4");
    EXPECT_TRUE(keyCodeRowOf(0x300).empty());
}

TEST(KeyCodeTable, LanguageKeysAreUniqueExceptRightShift) {
    // Counts how often each non-empty language key is used. IDS_KEYBOARD_RSHIFT must appear twice
    // and every other key once, giving 155 distinct keys across the 157 non-empty rows.
    std::map<std::string, int> uses;
    for (const KeyCodeRow& row : keyCodeTable()) {
        if (!row.languageKey.empty()) {
            ++uses[std::string(row.languageKey)];
        }
    }
    for (const auto& [key, count] : uses) {
        EXPECT_EQ(count, key == "IDS_KEYBOARD_RSHIFT" ? 2 : 1) << key;
    }
    EXPECT_EQ(uses.size(), 155u);
}

}  // namespace
}  // namespace quillmar
