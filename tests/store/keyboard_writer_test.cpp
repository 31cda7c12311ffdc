// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/keyboard_writer.h"

#include <gtest/gtest.h>

#include "macros/macro_area.h"
#include "store_fixture.h"

namespace quillmar {
namespace {

using testing::StoreFixture;

// A macro with the given identifier, the one-letter name "m" and two actions; the tests that write
// it expect it to fit the keyboard's area.
MacroBlock smallMacro(std::uint16_t id) {
    MacroBlock block;
    block.identifier = id;
    block.name = u"m";
    block.actions = {{20, 0x1E, 0}, {0, 0x1E, 1}};
    return block;
}

// Opcodes with the runs of chunks folded: what the group looks like.
std::vector<std::pair<std::uint8_t, int>> groups(const std::vector<std::uint8_t>& ops) {
    // Folds each run of equal opcodes into one pair of opcode and count, in the order sent: {B, M,
    // K, K, K, E} becomes {(B,1), (M,1), (K,3), (E,1)}, so a table's many chunk reports compare as
    // one entry.
    std::vector<std::pair<std::uint8_t, int>> runs;
    for (std::uint8_t op : ops) {
        if (!runs.empty() && runs.back().first == op) {
            ++runs.back().second;
        } else {
            runs.push_back({op, 1});
        }
    }
    return runs;
}

// With true for all profiles, the whole write is one BeginConfig/EndConfig group: the macro area
// in a single report, then 10 key table chunks for each of the three profiles.
TEST(WriteToKeyboard, AllProfilesSendsMacroAreaThenThreeKeyTablesInOneGroup) {
    StoreFixture f;
    f.settings.content().macros = {smallMacro(1)};
    KeyFunctionRecord record;
    record.type = KeyFunctionType::Macro;
    record.value = 1;
    f.settings.content().setRecord(2, 0x1E, record);  // A plays the macro in profile 2
    ASSERT_TRUE(writeToKeyboard(f.settings, f.workingCopy, f.access, f.prompter, true));
    const std::vector<std::pair<std::uint8_t, int>> expected{
        {kOpBeginConfig, 1}, {kOpWriteMacroArea, 1}, {kOpWriteKeyTable, 30}, {kOpEndConfig, 1}};
    EXPECT_EQ(groups(f.opcodes()), expected);
    const auto sent = f.link.keyboard.trace().sent();
    // sent[0] is BeginConfig and sent[1] the macro area, so sent[2], sent[12] and sent[22] open
    // profiles 0, 1 and 2; their offsets 0, 512 and 1024 put each profile's table 512 bytes after
    // the one before.
    EXPECT_EQ(reportOffset(sent[2]), 0);
    EXPECT_EQ(reportOffset(sent[12]), 512);
    EXPECT_EQ(reportOffset(sent[22]), 1024);
    EXPECT_TRUE(f.prompter.messages.empty());

    // The keyboard now holds [5, 1, 0] (macro at position 0) at the position of A in profile 2.
    const auto memory = f.link.keyboard.memory();
    const auto& defaults = memory.defaultKeyTable;
    std::size_t position = 0;
    // Finds A's position by scanning the 128 three-byte entries of the default table for the entry
    // this test takes as A's, [2, 2, 0x04]; the ASSERT_LT below stops the test if none matched.
    for (; position < 128; ++position) {
        if (defaults[3 * position] == 2 && defaults[3 * position + 1] == 2 &&
            defaults[3 * position + 2] == 0x04) {
            break;
        }
    }
    ASSERT_LT(position, 128u);
    // Profile 2's table starts at byte 1024 of the key tables, and each position takes three
    // bytes.
    EXPECT_EQ(memory.keyTables[1024 + 3 * position], 5);
    EXPECT_EQ(memory.keyTables[1024 + 3 * position + 1], 1);
    EXPECT_EQ(memory.keyTables[1024 + 3 * position + 2], 0);
    EXPECT_EQ(memory.macroArea[0], 0xAA);
    EXPECT_EQ(memory.macroArea[4], 1) << "one macro";
}

TEST(WriteToKeyboard, OneProfileWritesOnlyTheActiveProfile) {
    StoreFixture f;
    // The shortcut moves the simulated keyboard to profile 1, and forgetProfile drops the profile
    // access had, so currentProfile reports 1 before the refresh.
    f.link.keyboard.pressProfileShortcut(1);
    f.access.forgetProfile();
    ASSERT_EQ(f.access.currentProfile(), 1);
    ASSERT_TRUE(f.store.refreshFromKeyboard().ok());
    // Clearing the trace leaves only the write's reports for opcodes() to count.
    f.link.keyboard.trace().clear();
    ASSERT_TRUE(writeToKeyboard(f.settings, f.workingCopy, f.access, f.prompter, false));
    const std::vector<std::pair<std::uint8_t, int>> expected{
        {kOpBeginConfig, 1}, {kOpWriteMacroArea, 1}, {kOpWriteKeyTable, 10}, {kOpEndConfig, 1}};
    EXPECT_EQ(groups(f.opcodes()), expected);
    // With false, only the active profile goes out: 10 chunks from offset 512, which is profile
    // 1's table.
    EXPECT_EQ(reportOffset(f.link.keyboard.trace().sent()[2]), 512);
}

TEST(WriteToKeyboard, AnUnknownOrNoProfileIsNeverWritten) {
    // 3 runs the case of a profile outside 0 to 2 that the keyboard reports, and -1 the case of a
    // profile forgotten after the refresh; in both, the result is NoProfile and not even
    // BeginConfig is sent.
    for (int profile : {3, -1}) {
        StoreFixture f;
        if (profile == 3) {
            f.link.keyboard.pressProfileShortcut(3);
            f.access.forgetProfile();
        }
        ASSERT_TRUE(f.store.refreshFromKeyboard().ok());
        if (profile == 3) {
            ASSERT_EQ(f.access.currentProfile(), 3);
        } else {
            f.access.forgetProfile();
        }
        f.link.keyboard.trace().clear();
        const KeyboardWriteResult result =
            writeSettingsToKeyboard(f.settings, f.workingCopy, f.access, f.prompter, false);
        EXPECT_EQ(result.failure, KeyboardWriteFailure::NoProfile) << "profile " << profile;
        EXPECT_TRUE(f.opcodes().empty()) << "profile " << profile;
    }
}

TEST(WriteToKeyboard, MacrosTooLongForTheKeyboardSendNothing) {
    StoreFixture f;
    MacroBlock big = smallMacro(1);
    // Three such macros, over 48000 bytes of actions, cannot fit even with names dropped, so the
    // size check stops the write before BeginConfig and shows one topmost message.
    big.actions.assign(4000, {10, 0x1E, 0});  // 16020 bytes each
    f.settings.content().macros = {big, big, big};
    big.identifier = 2;
    // Every copy starts with identifier 1; these lines give the second and third their own 2 and
    // 3.
    f.settings.content().macros[1].identifier = 2;
    f.settings.content().macros[2].identifier = 3;
    EXPECT_FALSE(writeToKeyboard(f.settings, f.workingCopy, f.access, f.prompter, true));
    EXPECT_TRUE(f.opcodes().empty());
    ASSERT_EQ(f.prompter.messages.size(), 1u);
    EXPECT_EQ(f.prompter.messages[0],
              "The macros do not fit in the keyboard's memory. Please shorten or delete some "
              "macros. Nothing was sent to the keyboard.");
    EXPECT_TRUE(f.prompter.topmostFlags[0]);
}

TEST(WriteToKeyboard, MacrosThatFitOnlyWithoutNamesAreSentWithAWarning) {
    StoreFixture f;
    MacroBlock macro = smallMacro(1);
    macro.actions.assign(3000, {10, 0x1E, 0});
    macro.name = std::u16string(249, u'n');
    f.settings.content().macros = {macro, macro};
    f.settings.content().macros[1].identifier = 2;
    // Two macros of 4 + 12000 bytes, plus 498 bytes of name each: 16 + 4 + 24008 without names.
    ASSERT_GT(macroAreaLength(f.settings.content().macros, true), 24500u);
    ASSERT_TRUE(writeToKeyboard(f.settings, f.workingCopy, f.access, f.prompter, true));
    EXPECT_TRUE(f.prompter.messages.empty()) << "32640 bytes hold both forms";

    StoreFixture tight;
    tight.settings.content().macros = f.settings.content().macros;
    // The third macro's 2000 actions add 8004 bytes. Without names the area is about 32030 bytes
    // and fits in 32640, but with three 498-byte names it passes 33500, so the write goes through
    // without names and warns once.
    tight.settings.content().macros.push_back(macro);
    tight.settings.content().macros.back().identifier = 3;
    tight.settings.content().macros.back().actions.resize(2000);
    EXPECT_TRUE(
        writeToKeyboard(tight.settings, tight.workingCopy, tight.access, tight.prompter, true));
    ASSERT_EQ(tight.prompter.messages.size(), 1u);
    EXPECT_EQ(tight.prompter.messages[0],
              "The keyboard's memory is nearly full, so the macro names were not stored on the "
              "keyboard.");
    EXPECT_EQ(tight.link.keyboard.memory().macroArea[6], 0) << "names flag 0";
}

// A command the keyboard refuses stops the group: no key table names a macro area the keyboard
// did not take, no later table is sent, EndConfig still is, and the write is a failure whatever
// the last table's result would have been.
TEST(WriteToKeyboard, ARefusedCommandStopsTheGroupAndTheWriteFails) {
    // failedProfile is -1 when the macro area fails before any table, sent is the grouped opcodes,
    // and tables lists the profiles whose tables the keyboard took.
    struct Case {
        const char* name;
        sim::FaultPlan plan;
        KeyboardWriteFailure failure;
        int failedProfile;
        std::vector<std::pair<std::uint8_t, int>> sent;
        std::vector<int> tables;
    };
    // skipReports passes that many reports before the fault. 1 skips BeginConfig, so the macro
    // area is hit; 2 hits the first key table chunk. 2 + 20 + 4 passes BeginConfig, the macro
    // area, the 20 chunks of profiles 0 and 1 and four of profile 2, so profile 2's fifth chunk is
    // refused.
    const Case cases[] = {
        {"macro area refused",
         {.skipReports = 1, .errorReplies = 1},
         KeyboardWriteFailure::MacroAreaRefused,
         -1,
         {{kOpBeginConfig, 1}, {kOpWriteMacroArea, 1}, {kOpEndConfig, 1}},
         {}},
        {"macro area busy",
         {.skipReports = 1, .errorReplies = 1, .errorStatus = 0xFE},
         KeyboardWriteFailure::MacroAreaRefused,
         -1,
         {{kOpBeginConfig, 1}, {kOpWriteMacroArea, 1}, {kOpEndConfig, 1}},
         {}},
        {"macro area write failing (the trace holds written reports only)",
         {.skipReports = 1, .failWrites = 1},
         KeyboardWriteFailure::MacroAreaRefused,
         -1,
         {{kOpBeginConfig, 1}, {kOpEndConfig, 1}},
         {}},
        {"first key table refused",
         {.skipReports = 2, .errorReplies = 1},
         KeyboardWriteFailure::KeyTableRefused,
         0,
         {{kOpBeginConfig, 1}, {kOpWriteMacroArea, 1}, {kOpWriteKeyTable, 1}, {kOpEndConfig, 1}},
         {}},
        {"last key table refused in its fifth chunk",
         {.skipReports = 2 + 20 + 4, .errorReplies = 1},
         KeyboardWriteFailure::KeyTableRefused,
         2,
         {{kOpBeginConfig, 1}, {kOpWriteMacroArea, 1}, {kOpWriteKeyTable, 25}, {kOpEndConfig, 1}},
         {0, 1}},
    };
    for (const Case& c : cases) {
        StoreFixture f;
        f.settings.content().macros = {smallMacro(1)};
        // The tables before the write, to check that a refused macro area leaves every profile's
        // table as it was.
        const sim::FirmwareMemory before = f.link.keyboard.memory();
        f.link.keyboard.setFaultPlan(c.plan);
        const KeyboardWriteResult result =
            writeSettingsToKeyboard(f.settings, f.workingCopy, f.access, f.prompter, true);
        EXPECT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.failure, c.failure) << c.name;
        EXPECT_EQ(result.failedProfile, c.failedProfile) << c.name;
        EXPECT_EQ(result.tables, c.tables) << c.name;
        EXPECT_EQ(groups(f.opcodes()), c.sent) << c.name;
        if (c.failure == KeyboardWriteFailure::MacroAreaRefused) {
            EXPECT_EQ(f.link.keyboard.memory().keyTables, before.keyTables) << c.name;
        }
        // What the keyboard holds of the tables is known only for those it took.
        for (int profile = 0; profile < 3; ++profile) {
            const bool took =
                std::find(c.tables.begin(), c.tables.end(), profile) != c.tables.end();
            EXPECT_EQ(f.workingCopy.mirror.keyTables[static_cast<std::size_t>(profile)].has_value(),
                      took)
                << c.name << " profile " << profile;
        }
    }
}

}  // namespace
}  // namespace quillmar
