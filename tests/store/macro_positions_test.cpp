// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Key tables name a macro by its position in the macro area. A macro deleted from the list moves
// every macro after it, so an Apply that writes one profile must also rewrite the tables of the
// other profiles whose keys play those macros: else they play the wrong macro, and the next read
// records that as the truth.
#include <gtest/gtest.h>

#include "keys/key_table_entry.h"
#include "macros/macro_keys.h"
#include "store/keyboard_writer.h"
#include "store_fixture.h"
#include "tests/store/macro_records.h"

namespace quillmar {
namespace {

using testing::macro;
using testing::plays;
using testing::StoreFixture;

constexpr KeyCode kKeyA = 0x1E;
constexpr KeyCode kKeyB = 0x30;
constexpr KeyCode kKeyC = 0x2E;

class MacroPositions : public ::testing::TestWithParam<KeyboardModel> {
protected:
    // The position of a key in the keyboard's default key table.
    int positionOf(KeyCode key) {
        const auto& defaults = f.link.keyboard.memory().defaultKeyTable;
        for (int position = 0; position < GetParam().keyPositions; ++position) {
            if (keyCodeOfEntry(keyTableEntryAt(defaults, position)) == key) {
                return position;
            }
        }
        ADD_FAILURE() << "no position for key " << key;
        return 0;
    }
    // The entry the keyboard holds for a key in a profile.
    KeyTableEntry held(int profile, KeyCode key) {
        const auto size = static_cast<std::size_t>(GetParam().keyTableSize);
        const auto memory = f.link.keyboard.memory();
        return keyTableEntryAt(std::span<const std::uint8_t>(memory.keyTables)
                                   .subspan(static_cast<std::size_t>(profile) * size, size),
                               positionOf(key));
    }
    KeyTableEntry defaultEntry(KeyCode key) {
        return keyTableEntryAt(f.link.keyboard.memory().defaultKeyTable, positionOf(key));
    }
    std::vector<std::uint8_t> table(int profile) {
        const auto size = static_cast<std::size_t>(GetParam().keyTableSize);
        const auto memory = f.link.keyboard.memory();
        const auto begin = memory.keyTables.begin() +
                           static_cast<std::ptrdiff_t>(profile) * static_cast<std::ptrdiff_t>(size);
        return {begin, begin + static_cast<std::ptrdiff_t>(size)};
    }
    // The profiles whose key tables were sent, from the trace.
    std::vector<int> tablesSent() {
        const auto size = static_cast<std::size_t>(GetParam().keyTableSize);
        std::vector<int> profiles;
        for (const Report& report : f.link.keyboard.trace().sent()) {
            if (report[3] == kOpWriteKeyTable) {
                const int profile = static_cast<int>(reportOffset(report) / size);
                if (profiles.empty() || profiles.back() != profile) {
                    profiles.push_back(profile);
                }
            }
        }
        return profiles;
    }

    StoreFixture f{GetParam()};
};

TEST_P(MacroPositions, AfterADeleteEveryKeyOfEveryProfilePlaysItsMacroOrNone) {
    // The keyboard: macros one, two, three; profile 0: A plays two; profile 1: A plays three and B
    // plays one; profile 2: C plays nothing but is disabled.
    {
        SettingsImage setup;
        ImageContent& c = setup.content();
        c.macros = {macro(1, u"one"), macro(2, u"two"), macro(3, u"three")};
        c.setRecord(0, keyIndexOf(kKeyA), plays(2));
        c.setRecord(1, keyIndexOf(kKeyA), plays(3));
        c.setRecord(1, keyIndexOf(kKeyB), plays(1));
        KeyFunctionRecord disabled;
        disabled.type = KeyFunctionType::Disabled;
        c.setRecord(2, keyIndexOf(kKeyC), disabled);
        WorkingCopy copy;
        ASSERT_TRUE(writeToKeyboard(setup, copy, f.access, f.prompter, true));
    }
    ASSERT_TRUE(f.store.refreshFromKeyboard().ok());
    ASSERT_EQ(f.access.currentProfile(), 0);
    EXPECT_EQ(held(1, kKeyA), (KeyTableEntry{5, 1, 2}));
    const std::vector<std::uint8_t> profile2Before = table(2);

    // In profile 0 the user deletes "one" (the key dialog's Apply), then applies.
    {
        std::lock_guard lock(f.settings.mutex());
        ImageContent& c = f.settings.content();
        MacroList edited(c.macros.begin() + 1, c.macros.end());
        reconcileMacroKeys(std::span(c.image).subspan(kRecordsOffset), edited);
        c.macros = std::move(edited);
    }
    f.link.keyboard.trace().clear();
    const KeyboardWriteResult write =
        writeSettingsToKeyboard(f.settings, f.workingCopy, f.access, f.prompter, false);
    ASSERT_TRUE(write.ok());
    // The active profile, and profile 1 whose macros moved; profile 2 plays none and is left.
    EXPECT_EQ(write.tables, (std::vector<int>{0, 1}));
    EXPECT_EQ(tablesSent(), (std::vector<int>{0, 1}));

    EXPECT_EQ(held(0, kKeyA), (KeyTableEntry{5, 1, 0})) << "two is first now";
    EXPECT_EQ(held(1, kKeyA), (KeyTableEntry{5, 1, 1})) << "three is second now";
    EXPECT_EQ(held(1, kKeyB), defaultEntry(kKeyB)) << "one is gone: B is B again";
    EXPECT_EQ(table(2), profile2Before);

    // Read back, every key names the macro it played before.
    ASSERT_TRUE(f.store.refreshFromKeyboard().ok());
    const ImageContent& c = f.settings.content();
    ASSERT_EQ(c.macros.size(), 2u);
    EXPECT_EQ(macroName(c.macros, c.record(0, keyIndexOf(kKeyA)).value), "two");
    EXPECT_EQ(macroName(c.macros, c.record(1, keyIndexOf(kKeyA)).value), "three");
    EXPECT_EQ(c.record(1, keyIndexOf(kKeyB)).type, KeyFunctionType::Default);

    // With the macro list as it is, Apply sends the active profile's table only.
    f.link.keyboard.trace().clear();
    ASSERT_TRUE(writeToKeyboard(f.settings, f.workingCopy, f.access, f.prompter, false));
    EXPECT_EQ(tablesSent(), (std::vector<int>{0}));
}

// A table whose write failed part-way is not known: the next Apply sends it again, though its
// own entries did not change since.
TEST_P(MacroPositions, ATableTheKeyboardDidNotTakeIsSentAgainByTheNextApply) {
    {
        SettingsImage setup;
        setup.content().macros = {macro(1, u"one"), macro(2, u"two")};
        setup.content().setRecord(2, keyIndexOf(kKeyA), plays(2));
        WorkingCopy copy;
        ASSERT_TRUE(writeToKeyboard(setup, copy, f.access, f.prompter, true));
    }
    ASSERT_TRUE(f.store.refreshFromKeyboard().ok());
    {
        std::lock_guard lock(f.settings.mutex());
        ImageContent& c = f.settings.content();
        MacroList edited(c.macros.begin() + 1, c.macros.end());
        reconcileMacroKeys(std::span(c.image).subspan(kRecordsOffset), edited);
        c.macros = std::move(edited);
    }
    // BeginConfig, the macro area and profile 0's table pass; profile 2's first chunk is refused.
    const auto chunks = static_cast<int>((GetParam().keyTableSize + 55) / 56);
    f.link.keyboard.setFaultPlan({.skipReports = 2 + chunks, .errorReplies = 1});
    const KeyboardWriteResult failed =
        writeSettingsToKeyboard(f.settings, f.workingCopy, f.access, f.prompter, false);
    EXPECT_EQ(failed.failure, KeyboardWriteFailure::KeyTableRefused);
    EXPECT_EQ(failed.failedProfile, 2);
    EXPECT_FALSE(f.workingCopy.mirror.keyTables[2].has_value());

    f.link.keyboard.trace().clear();
    ASSERT_TRUE(writeToKeyboard(f.settings, f.workingCopy, f.access, f.prompter, false));
    EXPECT_EQ(tablesSent(), (std::vector<int>{0, 2}));
    EXPECT_EQ(held(2, kKeyA), (KeyTableEntry{5, 1, 0}));
}

INSTANTIATE_TEST_SUITE_P(BothControllers, MacroPositions, ::testing::Values(kModel7903, kModel505B),
                         [](const ::testing::TestParamInfo<KeyboardModel>& model) {
                             return model.param.vendorId == 0x0C45 ? std::string("C45_7903")
                                                                   : std::string("320F_505B");
                         });

}  // namespace
}  // namespace quillmar
