// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the user set up survives the window's writes and failed reads, against the simulated
// keyboard for both controllers: macros deleted in one profile keep the keys of the others on
// their macros through every kind of write; a refresh that fails part-way never becomes the
// truth; a failed Apply says so; Exit does not drop unapplied edits without asking; the reload
// that drops edits never takes a cache file that fails the import check.
#include <gtest/gtest.h>

#include "desktop/main_window/key_map.h"
#include "keys/key_table_entry.h"
#include "macros/macro_keys.h"
#include "tests/desktop/main_window/window_fixture.h"
#include "tests/store/macro_records.h"

namespace quillmar::testing {
namespace {

constexpr KeyCode kKeyA = 0x1E;
constexpr KeyCode kKeyQ = 0x10;
constexpr int kQButton = 1044;

KeyFunctionRecord singleKey(int code) {
    KeyFunctionRecord record;
    record.type = KeyFunctionType::SingleKey;
    record.value = code;
    return record;
}

class NothingLost : public ::testing::TestWithParam<KeyboardModel> {
protected:
    // The keyboard holds macros one, two, three; A plays three in profile 2 and one in profile 1.
    void keyboardWithMacros() { keyboardWithMacros(f); }
    void keyboardWithMacros(WindowFixture& w) {
        SettingsImage setup;
        setup.content().macros = {macro(1, u"one"), macro(2, u"two"), macro(3, u"three")};
        // (Written as a restore would: all three profiles.)
        setup.content().setRecord(2, keyIndexOf(kKeyA), plays(3));
        setup.content().setRecord(1, keyIndexOf(kKeyA), plays(1));
        WorkingCopy copy;
        ASSERT_TRUE(writeToKeyboard(setup, copy, w.access, w.prompter, true));
    }
    // The key dialog's Apply of a macro list without "one" (its keys are released), as the
    // window's keyEdited() takes it.
    void deleteMacroOne(WindowFixture& w) {
        std::lock_guard lock(w.settings.mutex());
        ImageContent& c = w.settings.content();
        MacroList edited;
        for (const MacroBlock& block : c.macros) {
            if (block.name != u"one") {
                edited.push_back(block);
            }
        }
        reconcileMacroKeys(std::span(c.image).subspan(kRecordsOffset), edited);
        c.macros = std::move(edited);
        w.controller.activity().edited();
    }
    KeyTableEntry held(int profile, KeyCode key) { return held(f, profile, key); }
    KeyTableEntry held(WindowFixture& w, int profile, KeyCode key) {
        const auto memory = w.link.keyboard.memory();
        const auto size = static_cast<std::size_t>(GetParam().keyTableSize);
        for (int position = 0; position < GetParam().keyPositions; ++position) {
            if (keyCodeOfEntry(keyTableEntryAt(memory.defaultKeyTable, position)) == key) {
                if (profile < 0) {
                    return keyTableEntryAt(memory.defaultKeyTable, position);
                }
                return keyTableEntryAt(std::span<const std::uint8_t>(memory.keyTables)
                                           .subspan(static_cast<std::size_t>(profile) * size, size),
                                       position);
            }
        }
        ADD_FAILURE() << "no position for key " << key;
        return {};
    }
    std::size_t count(std::uint8_t opcode) {
        const std::vector<std::uint8_t> ops = f.opcodes();
        return static_cast<std::size_t>(std::count(ops.begin(), ops.end(), opcode));
    }

    WindowFixture f{GetParam()};
};

// Every write of the window after "one" was deleted in profile 1: the key of profile 2 plays
// "three", now at position 1 of the macro area.
TEST_P(NothingLost, AMacroDeletedInOneProfileLeavesTheKeysOfTheOthersOnTheirMacros) {
    enum class Path { Apply, RestoreDefaults, SelectProfileYes, ProfileManagerYes };
    const std::pair<Path, const char*> paths[] = {
        {Path::Apply, "Apply"},
        {Path::RestoreDefaults, "Restore defaults"},
        {Path::SelectProfileYes, "Select profile, Yes"},
        {Path::ProfileManagerYes, "profile manager's Apply, Yes"},
    };
    for (const auto& [path, name] : paths) {
        WindowFixture w{GetParam()};
        keyboardWithMacros(w);
        w.keyboardOnProfile(1);
        ASSERT_EQ(held(w, 2, kKeyA), (KeyTableEntry{5, 1, 2})) << name;
        deleteMacroOne(w);
        w.link.keyboard.trace().clear();
        switch (path) {
            case Path::Apply:
                w.controller.onApply();
                break;
            case Path::RestoreDefaults:
                w.prompter.answers = {true};
                w.controller.onRestoreDefaults();
                break;
            case Path::SelectProfileYes:
                w.prompter.answers = {true};
                w.controller.onProfileButton(0);  // profile 0: the edits are applied first
                break;
            case Path::ProfileManagerYes:
                w.prompter.answers = {true};
                w.controller.profiles().applyProfileManager(ProfileApplyJob{0},
                                                            [](const ProfileManagerApply&) {});
                break;
        }
        w.settle();
        EXPECT_EQ(held(w, 2, kKeyA), (KeyTableEntry{5, 1, 1})) << name << ": three is second now";
        EXPECT_EQ(held(w, 1, kKeyA), held(w, -1, kKeyA)) << name << ": one is gone, A is A again";
        EXPECT_FALSE(w.controller.activity().settingsDirty()) << name;

        // The next read records what the keys play: "three" in profile 2.
        w.connect();
        std::lock_guard lock(w.settings.mutex());
        const ImageContent& c = w.settings.content();
        EXPECT_EQ(macroName(c.macros, c.record(2, keyIndexOf(kKeyA)).value), "three") << name;
    }
}

// The refresh fails at the macro area: the image stays as it was, marked a stand-in; the user is
// asked whether to read again; no edit is taken and nothing is written until a read succeeds.
TEST_P(NothingLost, ARefreshThatFailsPartWayNeverBecomesTheTruth) {
    keyboardWithMacros();
    f.keyboardOnProfile(0);
    const sim::FirmwareMemory memory = f.link.keyboard.memory();
    {
        std::lock_guard lock(f.settings.mutex());
        ASSERT_EQ(f.settings.content().macros.size(), 3u);
    }
    // The active profile and the three key tables are read, the macro area's header is refused.
    const int chunks = (GetParam().keyTableSize + 55) / 56;
    f.link.keyboard.setFaultPlan({.skipReports = 1 + 3 * chunks, .errorReplies = 1});
    f.controller.keyboardAttached();
    f.settle();
    ASSERT_EQ(f.prompter.questions.size(), 1u);
    EXPECT_EQ(f.prompter.questions[0],
              "The keyboard's settings could not be read: its macros could not be read. Nothing is "
              "written to the keyboard until they have been read, so the keys and macros stored "
              "on it stay as they are. Read them again now?");
    {
        std::lock_guard lock(f.settings.mutex());
        EXPECT_EQ(f.settings.content().macros.size(), 3u) << "the last good image is kept";
    }
    EXPECT_TRUE(f.workingCopy.mirror.imageIsStandIn);

    // A key edit is not taken, Apply and Restore defaults send nothing; each offers the read.
    f.link.keyboard.trace().clear();
    f.controller.onKeyClick(kQButton);
    EXPECT_TRUE(f.view.opened.empty());
    f.setRecord(0, keyIndexOf(kKeyQ), singleKey(0x11));  // an edit made before the failure
    f.controller.onApply();
    f.controller.onRestoreDefaults();
    f.settle();
    EXPECT_TRUE(f.sent().empty());
    EXPECT_EQ(f.link.keyboard.memory(), memory) << "the keyboard keeps its macros and keys";
    const std::string notRead =
        "The keyboard's settings have not been read, so nothing can be changed or written now. "
        "Read them again now?";
    EXPECT_EQ(f.prompter.questions,
              (std::vector<std::string>{f.prompter.questions[0], notRead, notRead, notRead}));

    // Asked to, the program reads again; the edits that could not be applied give way to it.
    f.prompter.answers = {true};
    f.controller.onApply();
    f.settle();
    EXPECT_FALSE(f.workingCopy.mirror.imageIsStandIn);
    EXPECT_FALSE(f.controller.activity().settingsDirty());
    EXPECT_EQ(f.link.keyboard.memory(), memory);
    std::lock_guard lock(f.settings.mutex());
    EXPECT_EQ(f.settings.content().macros.size(), 3u);
}

// The device information could not be read at connect (macro memory unknown): the refresh reads
// it again instead of dropping every macro, and Apply then writes them all.
TEST_P(NothingLost, AConnectWithoutDeviceInformationReadsItAgain) {
    keyboardWithMacros();
    const int tableReports = (GetParam().keyTableSize + 55) / 56;
    f.link.keyboard.setFaultPlan({.skipReports = tableReports, .errorReplies = 1});
    EXPECT_FALSE(f.access.readConnectInfo());
    EXPECT_FALSE(f.access.deviceInfoRead());
    f.connect();
    EXPECT_TRUE(f.access.deviceInfoRead());
    EXPECT_FALSE(f.workingCopy.mirror.imageIsStandIn);
    std::lock_guard lock(f.settings.mutex());
    EXPECT_EQ(f.settings.content().macros.size(), 3u);
}

TEST_P(NothingLost, AnApplyThatFailsIsReportedAndTheEditsStay) {
    f.keyboardOnProfile(0);
    f.setRecord(0, keyIndexOf(kKeyQ), singleKey(0x11));
    // BeginConfig passes, the macro area is refused.
    f.link.keyboard.setFaultPlan({.skipReports = 1, .errorReplies = 1});
    std::optional<ApplyLogic::Result> result;
    f.controller.applying().apply([&](ApplyLogic::Result r) { result = r; });
    f.settle();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, ApplyLogic::Result::Failed);
    EXPECT_EQ(count(kOpWriteKeyTable), 0u);
    EXPECT_EQ(f.opcodes().back(), kOpEndConfig);
    ASSERT_EQ(f.prompter.messages.size(), 1u);
    EXPECT_EQ(f.prompter.messages[0],
              "Your changes could not be written to the keyboard: the keyboard did not take the "
              "macros. They are kept; please check the cable and click Apply to try again.");
    EXPECT_TRUE(f.controller.activity().settingsDirty());
    EXPECT_TRUE(f.view.applyEnabled);

    f.controller.applying().apply([&](ApplyLogic::Result r) { result = r; });
    f.settle();
    EXPECT_EQ(*result, ApplyLogic::Result::Written);
    EXPECT_FALSE(f.controller.activity().settingsDirty());
}

TEST_P(NothingLost, ExitWithUnappliedEditsAsks) {
    const std::string question = "Apply your changes to the keyboard?";
    struct Case {
        const char* name;
        std::optional<Prompter::Answer> answer;  // none: no edits, no question
        sim::FaultPlan plan;
        bool exits;
        bool written;
    };
    const Case cases[] = {
        {"no edits", std::nullopt, {}, true, false},
        {"Yes", Prompter::Answer::Yes, {}, true, true},
        {"Yes, and the write fails",
         Prompter::Answer::Yes,
         {.skipReports = 1, .errorReplies = 1},
         false,
         false},
        {"No", Prompter::Answer::No, {}, true, false},
        {"Cancel", Prompter::Answer::Cancel, {}, false, false},
    };
    for (const Case& c : cases) {
        WindowFixture w{GetParam()};
        w.keyboardOnProfile(0);
        if (c.answer) {
            w.setRecord(0, keyIndexOf(kKeyQ), singleKey(0x11));
            w.prompter.choices = {*c.answer};
        }
        w.link.keyboard.setFaultPlan(c.plan);
        int exits = 0;
        w.controller.requestExit([&] { ++exits; });
        w.settle();
        EXPECT_EQ(exits, c.exits ? 1 : 0) << c.name;
        EXPECT_EQ(w.prompter.questions,
                  c.answer ? std::vector<std::string>{question} : std::vector<std::string>{})
            << c.name;
        const std::vector<std::uint8_t> ops = w.opcodes();
        EXPECT_EQ(std::find(ops.begin(), ops.end(), kOpWriteKeyTable) != ops.end(), c.written)
            << c.name;
        EXPECT_EQ(w.controller.activity().settingsDirty(), c.answer.has_value() && !c.written)
            << c.name;
    }
}

// "No" to the question of a profile switch drops the edits by reloading the cache file. A cache
// that fails the import check (or is missing) is not taken: the keyboard is read again instead,
// so the dropped edits never stay in the image as if they were the keyboard's.
TEST_P(NothingLost, DroppedEditsGiveWayToTheKeyboardWhenTheCacheFileCannotBeUsed) {
    for (const char* damage : {"checksum", "missing"}) {
        WindowFixture w{GetParam()};
        w.keyboardOnProfile(0);
        const std::filesystem::path cache = w.store.cachePath();
        ASSERT_TRUE(std::filesystem::exists(cache));
        if (std::string(damage) == "missing") {
            std::filesystem::remove(cache);
        } else {
            std::vector<std::uint8_t> bytes = readBytes(cache);
            bytes[31] ^= 0x01;
            writeBytes(cache, bytes);
        }
        w.setRecord(0, keyIndexOf(kKeyQ), singleKey(0x11));
        w.link.keyboard.trace().clear();
        w.prompter.answers = {false};  // No: drop them
        w.controller.onProfileButton(1);
        w.settle();
        const std::vector<std::uint8_t> ops = w.opcodes();
        EXPECT_NE(std::find(ops.begin(), ops.end(), kOpReadKeyTable), ops.end())
            << damage << ": the keyboard is read";
        EXPECT_EQ(std::find(ops.begin(), ops.end(), kOpWriteKeyTable), ops.end()) << damage;
        EXPECT_EQ(w.record(0, keyIndexOf(kKeyQ)).type, KeyFunctionType::Default) << damage;
        EXPECT_FALSE(w.controller.activity().settingsDirty()) << damage;
        EXPECT_FALSE(w.workingCopy.mirror.imageIsStandIn) << damage;
        EXPECT_EQ(w.link.keyboard.memory().deviceInfo[kDeviceInfoActiveProfile], 1) << damage;
    }
}

INSTANTIATE_TEST_SUITE_P(BothControllers, NothingLost, ::testing::Values(kModel7903, kModel505B),
                         [](const ::testing::TestParamInfo<KeyboardModel>& model) {
                             return model.param.vendorId == 0x0C45 ? std::string("C45_7903")
                                                                   : std::string("320F_505B");
                         });

}  // namespace
}  // namespace quillmar::testing
