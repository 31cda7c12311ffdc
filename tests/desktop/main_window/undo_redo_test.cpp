// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Undo and Redo of the main window over the simulated keyboard: each key commit, macro-list
// change, mark and Restore defaults is one named step; Apply's state follows the applied mark;
// a read of the keyboard starts a new history; what goes to the keyboard at once is no step.
#include <gtest/gtest.h>

#include "config/language.h"
#include "desktop/key_assignment/key_assignment_apply.h"
#include "desktop/main_window/key_map.h"
#include "keys/key_lookup.h"
#include "keys/key_table_entry.h"
#include "tests/desktop/main_window/window_fixture.h"

namespace quillmar::testing {
namespace {

KeyCode code(std::string_view name) {
    return *keyCodeOfEnglishName(name);
}

// Searches the main key table for the button that shows `key`. On a miss it records a non-fatal
// failure and returns 0, so the test carries on and is reported as failed at its end.
int buttonOf(KeyCode key) {
    for (const KeyButtonEntry& entry : mainKeyTable()) {
        if (entry.code == key) {
            return entry.controlId;
        }
    }
    ADD_FAILURE() << "no button for key " << key;
    return 0;
}

// Each test gets a fresh fixture, with the simulated keyboard on profile 0 and connected, so the
// undo history holds only the steps the test itself takes.
class UndoRedo : public ::testing::Test {
protected:
    // Confirms that the connect left no undo step and the plain menu text, so a later "&Undo ..."
    // text can only come from the test's own steps.
    void SetUp() override {
        f.keyboardOnProfile(0);
        ASSERT_FALSE(f.view.canUndo);
        ASSERT_EQ(f.view.undoText, "&Undo");
    }

    // The key dialog's OK that gives `key` the single key `sent`.
    void assign(std::string_view key, std::string_view sent) {
        // Resolves an English key name to its code; every caller in this file passes a
        // single-letter name such as "C" or "D".
        const KeyCode keyCode = code(key);
        // Names the key by both its index and its button, in the same shape a click on that key
        // builds (see the dispatch table in the worker test).
        const KeyAssignmentRequest request{keyIndexOf(keyCode), 0, buttonOf(keyCode), false};
        KeyAssignmentCommit commit;
        // Block 0 holds profile 0's records, the profile SetUp puts the keyboard on; recordOf and
        // heldAt read the same profile.
        commit.block = 0;
        commit.keyIndex = request.keyIndex;
        commit.record = {KeyFunctionType::SingleKey, 0, code(sent), 0, 0};
        {
            // The commit carries the whole macro list, so the current list is copied from the
            // image under the settings lock and the install keeps the macros as they are.
            std::lock_guard lock(f.settings.mutex());
            commit.macros = f.settings.content().macros;
        }
        // In this void helper, ASSERT_TRUE returns only from the helper; the calling test goes on
        // after a failed install and is marked failed.
        ASSERT_TRUE(f.controller.installKeyAssignment(request, std::move(commit)));
    }
    // Reads the profile-0 record from the settings image: the edits, applied to the keyboard or
    // not.
    KeyFunctionRecord recordOf(std::string_view key) { return f.record(0, keyIndexOf(code(key))); }
    // What the simulated keyboard's profile-0 key table sends at `key`'s position.
    KeyCode heldAt(std::string_view key) {
        // Finds the position whose default-table entry is `key`, then reads that position in the
        // first keyTableSize bytes of the key tables, which is profile 0's table. For example,
        // after assign("C", "D") and apply(), C's position holds D.
        const auto memory = f.link.keyboard.memory();
        const auto size = static_cast<std::size_t>(kModel505B.keyTableSize);
        for (int position = 0; position < kModel505B.keyPositions; ++position) {
            if (keyCodeOfEntry(keyTableEntryAt(memory.defaultKeyTable, position)) == code(key)) {
                return keyCodeOfEntry(keyTableEntryAt(
                    std::span<const std::uint8_t>(memory.keyTables).first(size), position));
            }
        }
        // Only a key that is absent from the default table gets here; the caller then compares
        // against kNoKey and fails.
        ADD_FAILURE() << "no position for " << key;
        return kNoKey;
    }
    // onApply hands the write to the worker; settle runs its completions, so the keyboard memory
    // and the view are current before the test reads them.
    void apply() {
        f.controller.onApply();
        f.settle();
    }

    WindowFixture f;
};

TEST_F(UndoRedo, AKeyCommitIsUndoneAndRedoneAndApplyFollows) {
    assign("C", "D");
    EXPECT_EQ(f.view.undoText, "&Undo assignment of C");
    EXPECT_TRUE(f.view.canUndo);
    EXPECT_TRUE(f.view.applyEnabled);

    // Undoing the only step brings the image back to what was read from the keyboard, so Apply
    // goes off and the settings are no longer dirty.
    ASSERT_TRUE(f.controller.undo());
    EXPECT_EQ(recordOf("C"), KeyFunctionRecord{});
    EXPECT_FALSE(f.view.applyEnabled) << "back to what the keyboard holds";
    EXPECT_FALSE(f.controller.activity().settingsDirty());
    EXPECT_EQ(f.view.undoText, "&Undo");
    EXPECT_FALSE(f.view.canUndo);
    EXPECT_EQ(f.view.redoText, "&Redo assignment of C");
    EXPECT_TRUE(f.view.canRedo);

    ASSERT_TRUE(f.controller.redo());
    EXPECT_EQ(recordOf("C").value, code("D"));
    EXPECT_TRUE(f.view.applyEnabled);
    EXPECT_FALSE(f.view.canRedo);

    // After Apply the keyboard holds the redone state, so Apply goes off. The history stays, so
    // the assignment can still be undone.
    apply();
    EXPECT_EQ(heldAt("C"), code("D"));
    EXPECT_FALSE(f.view.applyEnabled);
    EXPECT_TRUE(f.view.canUndo) << "Apply keeps the history";
}

TEST_F(UndoRedo, UndoPastApplyLeavesEditsToApplyAndBackToItLeavesNone) {
    assign("C", "D");
    assign("V", "B");
    apply();
    ASSERT_EQ(heldAt("V"), code("B"));

    // Apply moves the mark of what the keyboard holds. Undoing one step past it (V) makes the
    // image differ from the keyboard again.
    ASSERT_TRUE(f.controller.undo());  // V is unapplied again
    EXPECT_TRUE(f.view.applyEnabled);
    EXPECT_EQ(recordOf("V"), KeyFunctionRecord{});
    ASSERT_TRUE(f.controller.redo());  // exactly what was applied
    EXPECT_FALSE(f.view.applyEnabled);

    // Two undos reach the state before any edit. The keyboard now holds C→D and V→B, so even this
    // first state needs Apply.
    ASSERT_TRUE(f.controller.undo());
    ASSERT_TRUE(f.controller.undo());
    EXPECT_TRUE(f.view.applyEnabled);
    apply();
    EXPECT_EQ(heldAt("C"), code("C")) << "the undone state is what Apply writes";
    EXPECT_EQ(heldAt("V"), code("V"));
    EXPECT_FALSE(f.view.applyEnabled);
    // The applied mark is now the empty state, so redoing the C assignment makes the image differ
    // from the keyboard.
    ASSERT_TRUE(f.controller.redo());
    EXPECT_TRUE(f.view.applyEnabled) << "the keyboard no longer holds the redone state";
}

TEST_F(UndoRedo, MarksMacroListsAndRestoreDefaultsAreStepsWithTheirNames) {
    // In mark mode a key click toggles the key's mark instead of opening the key dialog; the
    // second onMarkSwitch below leaves the mode again.
    f.controller.onMarkSwitch();
    f.controller.onKeyClick(buttonOf(code("C")));
    EXPECT_EQ(f.view.undoText, "&Undo mark of C");
    ASSERT_TRUE(f.view.marks.at(buttonOf(code("C"))));
    ASSERT_TRUE(f.controller.undo());
    EXPECT_FALSE(f.view.marks.at(buttonOf(code("C")))) << "the marks are shown again";
    // After the undo the image again matches what the keyboard holds, so the mark step leaves
    // Apply off.
    EXPECT_FALSE(f.view.applyEnabled);
    ASSERT_TRUE(f.controller.redo());
    EXPECT_TRUE(f.view.marks.at(buttonOf(code("C"))));
    ASSERT_TRUE(f.controller.undo());
    f.controller.onMarkSwitch();

    // The macro page's Apply: the list alone.
    KeyAssignmentCommit commit;
    // With no key index, the macro button id and the last flag set, the install changes only the
    // macro list, and the step is named after the list.
    commit.keyIndex = kNoKeyIndex;
    MacroBlock macro;
    macro.identifier = 1;
    macro.name = u"hello";
    macro.actions = {MacroAction{5, code("H"), kMacroPress}};
    commit.macros = {macro};
    ASSERT_TRUE(
        f.controller.installKeyAssignment({kNoKeyIndex, 0, kIdMacro, true}, std::move(commit)));
    EXPECT_EQ(f.view.undoText, "&Undo macro list change");
    // The image started with no macros, so undoing the list change empties it again.
    ASSERT_TRUE(f.controller.undo());
    {
        std::lock_guard lock(f.settings.mutex());
        EXPECT_TRUE(f.settings.content().macros.empty());
    }

    // Restore defaults writes at once; its undo brings the keys back, unapplied.
    assign("C", "D");
    apply();
    // One scripted Yes answers the Restore defaults question. Without it the prompter would answer
    // No.
    f.prompter.answers = {true};
    // Restore defaults writes to the keyboard at once and settle waits for that write. C's
    // position is back to C and Apply stays off, although the step is on the history.
    f.controller.onRestoreDefaults();
    f.settle();
    ASSERT_EQ(heldAt("C"), code("C"));
    EXPECT_EQ(f.view.undoText, "&Undo Restore defaults");
    EXPECT_FALSE(f.view.applyEnabled);
    // The undo brings C→D back into the image but not onto the keyboard, so Apply comes on. The
    // step below it is the earlier assignment again.
    ASSERT_TRUE(f.controller.undo());
    EXPECT_EQ(recordOf("C").value, code("D"));
    EXPECT_TRUE(f.view.applyEnabled);
    EXPECT_EQ(f.view.undoText, "&Undo assignment of C");
}

TEST_F(UndoRedo, WhatGoesToTheKeyboardAtOnceIsNoStep) {
    // A report-rate change is sent straight to the keyboard; the test expects it adds no step,
    // whether it comes before or after an assignment.
    f.controller.onReportRate(2);
    f.settle();
    EXPECT_FALSE(f.view.canUndo);
    assign("C", "D");
    f.controller.onReportRate(1);
    f.settle();
    EXPECT_EQ(f.view.undoText, "&Undo assignment of C") << "the report rate is not a step";
}

TEST_F(UndoRedo, AReadOfTheKeyboardStartsANewHistory) {
    assign("C", "D");
    apply();
    ASSERT_TRUE(f.view.canUndo);
    // A fresh read replaces the history. The image keeps C→D because the keyboard already holds it
    // from the Apply above.
    f.controller.keyboardChangedElsewhere();  // the keyboard is read again
    f.settle();
    EXPECT_FALSE(f.view.canUndo);
    EXPECT_FALSE(f.controller.undo());
    EXPECT_EQ(recordOf("C").value, code("D"));
}

TEST_F(UndoRedo, NothingIsTakenWhileAKeyDialogIsOpen) {
    assign("C", "D");
    // The controller learns of an open dialog through keyAssignmentOpenCount, which the recording
    // view answers from this field; while it is non-zero, undo does nothing and returns false.
    f.view.keyAssignmentOpen = 1;  // the dialog installs its copy of the list over the image
    EXPECT_FALSE(f.controller.undo());
    EXPECT_EQ(recordOf("C").value, code("D"));
    f.view.keyAssignmentOpen = 0;
    EXPECT_TRUE(f.controller.undo());
}

TEST_F(UndoRedo, TheMenuTextsFollowTheLanguage) {
    assign("C", "D");
    // Switches the process-wide texts to another language with the setup values given here;
    // relabel redraws the menus, and the step's name is rendered in that language's text.
    installLanguageTexts(std::make_shared<const LanguageTexts>(LanguageSetup{
        sourceDataFolder(), UserRegistryKey{}, [] { return std::uint16_t{0x0804}; }, 0x040E}));
    f.controller.relabel();
    EXPECT_EQ(f.view.undoText, "撤销C 的按键设置(&U)");
    EXPECT_EQ(f.view.redoText, "重做(&R)");
}

}  // namespace
}  // namespace quillmar::testing
