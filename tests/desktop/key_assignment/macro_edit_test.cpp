// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The macro page: edits typed in place, the macro list operations and the row buttons.
#include "desktop/key_assignment/macro_editor.h"

#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>

#include "config/app_profile_store.h"
#include "config/ini_file.h"
#include "desktop/key_assignment/record_delays_option.h"
#include "tests/desktop/key_assignment/answering_prompter.h"
#include "tests/desktop/key_assignment/native_keys.h"
#include "tests/store/store_fixture.h"

namespace quillmar {
namespace {

using testing::AnsweringPrompter;

// Key codes for A and B match those of the key-list and row-text tests: kA prints as "A", and list
// index 1 gives kB.
constexpr KeyCode kA = 0x01E;
constexpr KeyCode kB = 0x030;
constexpr KeyCode kC = 0x02E;

// Sets identifier, name and action rows; all other MacroBlock fields keep their defaults. Each
// action row lists delay, key and state in that order.
MacroBlock macroOf(std::uint16_t id, std::u16string name, MacroActionRows actions = {}) {
    MacroBlock block;
    block.identifier = id;
    block.name = std::move(name);
    block.actions = std::move(actions);
    return block;
}

// Identifiers 1 to 3. Only the first macro has actions, two rows for key A.
MacroList threeMacros() {
    return {macroOf(1, u"One", {{100, kA, 0}, {0, kA, 1}}), macroOf(2, u"Two"),
            macroOf(3, u"Three")};
}

// One table for what is typed into the delay, cycle and name fields.
enum class Field { Delay, Cycles, Name };

// One typed-edit case. The field picks which editor entry point runs, and stored is compared as
// text after reading the value back from the editor.
struct EditCase {
    std::string name;
    Field field;
    std::string typed;
    std::string stored;  // the value the macro keeps afterwards
    bool message;        // "MACRO_ACTION_ERR_DELAY_MAX" was shown
    bool rewrite;        // the cycle field shows the stored value instead of what was typed
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class TypedEdit : public ::testing::TestWithParam<EditCase> {};

// The editor opens a single macro with record delays on (the second constructor argument) and
// selects it before the edit.
TEST_P(TypedEdit, StoresTheValueThePageAllows) {
    const EditCase& c = GetParam();
    testing::EnglishTexts english;
    AnsweringPrompter prompter;
    MacroEditor editor({macroOf(1, u"Macro1", {{100, kA, 0}, {0, kA, 1}})}, true);
    editor.selectMacro(0);
    std::string stored;
    bool rewrite = false;
    switch (c.field) {
        case Field::Delay:
            // A row edit is begun before finishing the delay, as when a cell editor opens.
            // finishDelayEdit returns the stored delay, checked against stored parsed as a number.
            editor.beginRowEdit();
            ASSERT_EQ(editor.finishDelayEdit(0, c.typed, prompter), std::stoul(c.stored));
            stored = std::to_string(editor.actions()[0].delay);
            break;
        case Field::Cycles: {
            // enterCycles returns the stored count and whether the field must show it instead of
            // the typed text. The count must match cycles() and the selected block.
            const CycleEntry entry = editor.enterCycles(c.typed);
            rewrite = entry.rewrite;
            EXPECT_EQ(entry.cycles, editor.cycles());
            stored = std::to_string(editor.selectedBlock()->cycles);
            break;
        }
        case Field::Name:
            // macroNameFromText turns the typed text into the name given to rename. entryName
            // reads back what the list shows.
            editor.rename(macroNameFromText(c.typed));
            stored = editor.entryName(0);
            break;
    }
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(rewrite, c.rewrite);
    if (c.message) {
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0], "A delay can be at most 40000 ms.");
    } else {
        EXPECT_TRUE(prompter.messages.empty());
    }
    // Every case marks the editor modified, including clamped values and generated names.
    EXPECT_TRUE(editor.modified());
}

// Delays keep only digits, drop leading zeros, round down to tens and cap at 40000 with one
// message: "1-2a3" gives 120, 1234 gives 1230, 7 gives 0. Cycles are read like %d and clamped to 1
// to 255, with rewrite set whenever the stored value differs from the typed text. An empty name
// gets the next free MacroN, and a long name is cut to 249 characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedEdit,
    ::testing::Values(
        EditCase{"Delay40005", Field::Delay, "40005", "40000", true, false},
        EditCase{"Delay1234", Field::Delay, "1234", "1230", false, false},
        EditCase{"Delay99999999999", Field::Delay, "99999999999", "40000", true, false},
        EditCase{"DelayOfTwentyNines", Field::Delay, std::string(20, '9'), "40000", true, false},
        EditCase{"Delay40000", Field::Delay, "40000", "40000", false, false},
        EditCase{"Delay40001", Field::Delay, "40001", "40000", true, false},
        EditCase{"DelayWithLeadingZeros", Field::Delay, std::string(30, '0') + "12345", "12340",
                 false, false},
        EditCase{"DelayBelowTen", Field::Delay, "7", "0", false, false},
        EditCase{"DelayEmpty", Field::Delay, "", "0", false, false},
        EditCase{"DelayIgnoresOtherCharacters", Field::Delay, "1-2a3", "120", false, false},
        EditCase{"Cycles0", Field::Cycles, "0", "1", false, true},
        EditCase{"Cycles300", Field::Cycles, "300", "255", false, true},
        EditCase{"Cycles255", Field::Cycles, "255", "255", false, false},
        EditCase{"Cycles12", Field::Cycles, "12", "12", false, false},
        EditCase{"CyclesNegative", Field::Cycles, "-3", "1", false, true},
        EditCase{"CyclesEmpty", Field::Cycles, "", "1", false, true},
        EditCase{"CyclesLongDigitString", Field::Cycles, std::string(25, '9'), "255", false, true},
        EditCase{"CyclesReadAsPercentD", Field::Cycles, " 12x", "12", false, false},
        EditCase{"NameTyped", Field::Name, "Fire", "Fire", false, false},
        EditCase{"AnEmptyNameIsGenerated", Field::Name, "", "Macro2", false, false},
        EditCase{"ALongNameIsCut", Field::Name, std::string(300, 'n'), std::string(249, 'n'), false,
                 false}),
    [](const ::testing::TestParamInfo<EditCase>& param) { return param.param.name; });

// Identifiers 2 and 3 are in use, so the lowest free identifier is 1. The name Macro1 is taken, so
// the new macro becomes Macro2.
TEST(MacroList, AddMakesAtMostAHundredWithFreshNamesAndTheLowestFreeIdentifier) {
    testing::EnglishTexts english;
    AnsweringPrompter prompter;
    MacroEditor editor({macroOf(2, u"Macro1"), macroOf(3, u"Other")}, false);
    EXPECT_FALSE(editor.modified());
    ASSERT_EQ(editor.addMacro(prompter), AddMacroResult::Added);
    const MacroBlock* added = editor.selectedBlock();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->identifier, 1);
    EXPECT_EQ(added->name, u"Macro2") << "Macro1 is in use";
    EXPECT_EQ(added->newFlag, 1);
    EXPECT_EQ(added->cycles, 1);
    EXPECT_TRUE(added->actions.empty());
    // The new macro is appended at position 2 and selected.
    EXPECT_EQ(editor.selectedMacro(), 2u);
    EXPECT_TRUE(editor.modified());
    // The list fills to 100 without a message. The next add is refused with TooMany and exactly
    // one message.
    while (editor.macros().size() < 100) {
        ASSERT_EQ(editor.addMacro(prompter), AddMacroResult::Added);
    }
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(editor.addMacro(prompter), AddMacroResult::TooMany);
    EXPECT_EQ(editor.macros().size(), 100u);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0], "There can be no more than 100 macros.");
}

// The answer true makes the prompter answer Yes to the deletion question.
TEST(MacroList, ADeletedIdentifierIsReusedByTheNextNewMacro) {
    testing::EnglishTexts english;
    AnsweringPrompter prompter;
    prompter.answers = {true};
    MacroEditor editor(threeMacros(), false);
    editor.selectMacro(1);
    std::vector<std::uint16_t> asked;
    // The callback reports whether keys use a given identifier. The editor asks it only for the
    // selected macro's identifier, 2.
    const auto keysUse = [&](std::uint16_t id) {
        asked.push_back(id);
        return id == 2;
    };
    EXPECT_EQ(editor.deleteSelectedMacro(keysUse, prompter), DeleteMacroResult::Deleted);
    EXPECT_EQ(asked, std::vector<std::uint16_t>{2});
    EXPECT_EQ(
        prompter.questions,
        std::vector<std::string>{
            "Keys use this macro. Delete it anyway? Those keys get their default function back."});
    // After deleting position 1, the selection moves to the previous position, 0.
    EXPECT_EQ(editor.selectedMacro(), 0u) << "the previous position";
    ASSERT_EQ(editor.addMacro(prompter), AddMacroResult::Added);
    // Identifier 2 is free again and is the lowest free one. The new macro reuses it, flagged new.
    EXPECT_EQ(editor.selectedBlock()->identifier, 2);
    EXPECT_EQ(editor.selectedBlock()->newFlag, 1) << "keys of the old 2 are released on Apply";
}

// No answers are queued, so every question is answered No.
TEST(MacroList, DeletingAsksOnlyWhenKeysUseAnAppliedMacro) {
    testing::EnglishTexts english;
    AnsweringPrompter prompter;
    MacroEditor editor(threeMacros(), false);
    const auto allUsed = [](std::uint16_t) { return true; };
    // With nothing selected, deletion returns Nothing and asks no question.
    EXPECT_EQ(editor.deleteSelectedMacro(allUsed, prompter), DeleteMacroResult::Nothing)
        << "nothing selected";
    editor.selectMacro(0);
    EXPECT_EQ(editor.deleteSelectedMacro(allUsed, prompter), DeleteMacroResult::Kept)
        << "No is preselected";
    EXPECT_EQ(editor.macros().size(), 3u);
    // When no key uses the macro, it is deleted without a question. Deleting position 0 keeps the
    // selection at position 0, now "Two".
    EXPECT_EQ(editor.deleteSelectedMacro([](std::uint16_t) { return false; }, prompter),
              DeleteMacroResult::Deleted);
    EXPECT_EQ(editor.selectedMacro(), 0u) << "the first was deleted: position 0";
    EXPECT_EQ(editor.entryName(0), "Two");
    ASSERT_EQ(editor.addMacro(prompter), AddMacroResult::Added);
    // A macro added in this dialog is deleted without asking, even though allUsed claims keys use
    // it. The question count stays 1.
    EXPECT_EQ(editor.deleteSelectedMacro(allUsed, prompter), DeleteMacroResult::Deleted)
        << "a macro made in this dialog goes at once";
    EXPECT_EQ(prompter.questions.size(), 1u);
    // Deleting the two remaining macros empties the list. The selection disappears and the action
    // buttons are disabled.
    editor.selectMacro(0);
    editor.deleteSelectedMacro([](std::uint16_t) { return false; }, prompter);
    editor.deleteSelectedMacro([](std::uint16_t) { return false; }, prompter);
    EXPECT_TRUE(editor.macros().empty());
    EXPECT_FALSE(editor.selectedMacro().has_value());
    EXPECT_FALSE(editor.actionButtonsEnabled());
}

// rename needs a selected macro and returns true only when the text actually changes.
TEST(MacroList, RenamingWithoutASelectionChangesNothing) {
    testing::EnglishTexts english;
    MacroEditor editor(threeMacros(), false);
    EXPECT_FALSE(editor.rename(u"Renamed"));
    EXPECT_EQ(editor.entryName(0), "One");
    EXPECT_FALSE(editor.modified());
    editor.selectMacro(2);
    EXPECT_TRUE(editor.rename(u"Renamed"));
    EXPECT_EQ(editor.entryName(2), "Renamed");
    EXPECT_FALSE(editor.rename(u"Renamed")) << "the same text changes nothing";
}

// Typing a name into an empty list creates and selects a macro with identifier 1, flagged new.
// Further typing renames that macro instead of adding another.
TEST(MacroList, TypingIntoAnEmptyListMakesAMacro) {
    testing::EnglishTexts english;
    MacroEditor editor(MacroList{}, false);
    EXPECT_TRUE(editor.rename(u"F"));
    ASSERT_EQ(editor.macros().size(), 1u);
    EXPECT_EQ(editor.selectedMacro(), 0u);
    EXPECT_EQ(editor.selectedBlock()->name, u"F");
    EXPECT_EQ(editor.selectedBlock()->identifier, 1);
    EXPECT_EQ(editor.selectedBlock()->newFlag, 1);
    EXPECT_TRUE(editor.rename(u"Fi"));
    EXPECT_EQ(editor.macros().size(), 1u);

    // An empty name typed into an empty list still creates a macro, named Macro1.
    MacroEditor empty(MacroList{}, false);
    EXPECT_TRUE(empty.rename(u""));
    EXPECT_EQ(empty.selectedBlock()->name, u"Macro1");
}

// The constructor copies the image but resets newFlag to 0 and raises a cycle count of 0 to 1.
// Actions are kept and nothing is selected.
TEST(MacroList, ImageMacrosAreCopiedAsNotNewWithAPlayableCycleCount) {
    MacroList image = threeMacros();
    image[0].newFlag = 1;
    image[1].cycles = 0;
    const MacroEditor editor(image, true);
    EXPECT_EQ(editor.macros()[0].newFlag, 0);
    EXPECT_EQ(editor.macros()[1].cycles, 1);
    EXPECT_EQ(editor.macros()[0].actions, image[0].actions);
    EXPECT_FALSE(editor.selectedMacro().has_value());
    EXPECT_TRUE(editor.recordDelays());
    EXPECT_EQ(editor.cycles(), 1) << "1125 shows 1 at opening";
}

// choice() is the selected macro, or else the first one, with the cycles entered for it. An empty
// list gives no choice.
TEST(MacroList, TheChoiceIsTheSelectedMacroOrTheFirst) {
    MacroEditor editor(threeMacros(), false);
    ASSERT_TRUE(editor.choice().has_value());
    EXPECT_EQ(editor.choice()->identifier, 1);
    editor.selectMacro(2);
    editor.enterCycles("9");
    EXPECT_EQ(editor.choice()->identifier, 3);
    EXPECT_EQ(editor.choice()->cycles, 9);
    // selectMacroOfRecord selects by identifier: identifier 2 is at position 1. An identifier not
    // in the list selects position 0.
    editor.selectMacroOfRecord(2);
    EXPECT_EQ(editor.selectedMacro(), 1u);
    editor.selectMacroOfRecord(77);
    EXPECT_EQ(editor.selectedMacro(), 0u) << "a macro that no longer exists: the first";
    EXPECT_FALSE(MacroEditor(MacroList{}, false).choice().has_value());
}

// One row-move case: the row selected, the move made, the expected key order and the row selected
// afterwards.
struct MoveCase {
    std::string name;
    std::size_t row;
    RowMove move;
    std::vector<KeyCode> expected;
    std::size_t selected;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class RowButtons : public ::testing::TestWithParam<MoveCase> {};

// Delays 1, 2 and 3 are tied to keys A, B and C. The delay check after the move shows each delay
// travelled with its row.
TEST_P(RowButtons, MoveTheSelectedRowWithItsDelay) {
    const MoveCase& c = GetParam();
    MacroEditor editor({macroOf(1, u"m", {{1, kA, 0}, {2, kB, 0}, {3, kC, 0}})}, false);
    editor.selectMacro(0);
    editor.selectRow(c.row);
    editor.moveSelectedRow(c.move);
    std::vector<KeyCode> keys;
    for (const MacroAction& action : editor.actions()) {
        keys.push_back(action.key);
        EXPECT_EQ(action.delay, action.key == kA ? 1u : action.key == kB ? 2u : 3u);
    }
    EXPECT_EQ(keys, c.expected);
    EXPECT_EQ(editor.selectedRow(), c.selected);
}

// Up on the first row and Down on the last row change nothing. In every case the selection follows
// the moved row.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowButtons,
    ::testing::Values(MoveCase{"LastToTop", 2, RowMove::ToTop, {kC, kA, kB}, 0},
                      MoveCase{"MiddleUp", 1, RowMove::Up, {kB, kA, kC}, 0},
                      MoveCase{"FirstUpStays", 0, RowMove::Up, {kA, kB, kC}, 0},
                      MoveCase{"MiddleDown", 1, RowMove::Down, {kA, kC, kB}, 2},
                      MoveCase{"LastDownStays", 2, RowMove::Down, {kA, kB, kC}, 2},
                      MoveCase{"FirstToBottom", 0, RowMove::ToBottom, {kB, kC, kA}, 2}),
    [](const ::testing::TestParamInfo<MoveCase>& param) { return param.param.name; });

// Deleting a row needs both a selected macro and a selected row. Deleting the last row selects the
// new last row.
TEST(RowButtonsDelete, DeleteRowAndClearWithItsQuestion) {
    testing::EnglishTexts english;
    AnsweringPrompter prompter;
    MacroEditor editor({macroOf(1, u"m", {{1, kA, 0}, {2, kB, 0}, {3, kC, 0}})}, false);
    EXPECT_FALSE(editor.deleteSelectedRow()) << "no macro selected";
    editor.selectMacro(0);
    EXPECT_FALSE(editor.deleteSelectedRow()) << "no row selected";
    editor.selectRow(2);
    EXPECT_TRUE(editor.deleteSelectedRow());
    EXPECT_EQ(editor.selectedRow(), 1u) << "the last row";
    editor.selectRow(0);
    EXPECT_TRUE(editor.deleteSelectedRow());
    EXPECT_EQ(editor.actions(), (MacroActionRows{{2, kB, 0}}));
    EXPECT_EQ(editor.selectedRow(), 0u);
    // clearActions asks each time it is called. A No keeps the rows, and a list already empty
    // returns false without asking.
    EXPECT_FALSE(editor.clearActions(prompter)) << "No keeps the rows";
    EXPECT_EQ(editor.actions().size(), 1u);
    prompter.answers = {true};
    EXPECT_TRUE(editor.clearActions(prompter));
    EXPECT_TRUE(editor.actions().empty());
    EXPECT_EQ(prompter.questions,
              std::vector<std::string>(2, "Delete every action of this macro?"));
    EXPECT_FALSE(editor.clearActions(prompter)) << "an empty list asks nothing";
    EXPECT_EQ(prompter.questions.size(), 2u);
}

// setActionKey takes an index into the 111-entry key list. It returns false for the same choice,
// an index out of range or a row that does not exist. setActionState rejects 7.
TEST(InPlaceEdits, KeyAndDirectionColumns) {
    MacroEditor editor({macroOf(1, u"m", {{10, kA, 0}})}, false);
    editor.selectMacro(0);
    EXPECT_TRUE(editor.setActionKey(0, 1));  // list index 1 is B
    EXPECT_FALSE(editor.setActionKey(0, 1)) << "the same choice";
    EXPECT_FALSE(editor.setActionKey(0, 111)) << "outside the 111 keys";
    EXPECT_FALSE(editor.setActionKey(1, 0)) << "no such row";
    EXPECT_TRUE(editor.setActionState(0, kMacroRelease));
    EXPECT_FALSE(editor.setActionState(0, 7));
    EXPECT_EQ(editor.actions(), (MacroActionRows{{10, kB, kMacroRelease}}));

    // Starting a row edit stops recording, and so does setting a direction.
    ASSERT_TRUE(editor.startRecording(0));
    editor.beginRowEdit();
    EXPECT_FALSE(editor.recording()) << "a cell editor on any column stops the recording";
    ASSERT_TRUE(editor.startRecording(0));
    editor.setActionState(0, kMacroPress);
    EXPECT_FALSE(editor.recording());
}

// The key choices are the 111 entries used by setActionKey: index 64 is Print Screen and index 110
// is Wheel down. The direction texts are a down arrow and an indented up arrow.
TEST(InPlaceEdits, TheChoicesOfTheKeyAndDirectionEditors) {
    testing::EnglishTexts english;
    const std::vector<std::string> keys = MacroEditor::keyChoices();
    ASSERT_EQ(keys.size(), 111u);
    EXPECT_EQ(keys[0], "A");
    EXPECT_EQ(keys[1], "B");
    EXPECT_EQ(keys[64], "Print Screen");
    EXPECT_EQ(keys[110], "Wheel down");
    EXPECT_EQ(MacroEditor::directionChoices(), (std::vector<std::string>{"\u2193", "  \u2191"}));
}

// Recording needs a selected macro. While it runs, adding, deleting, renaming and selecting macros
// are all refused.
TEST(Recording, NeedsAMacroAndLocksTheListWhileItRuns) {
    testing::EnglishTexts english;
    AnsweringPrompter prompter;
    MacroEditor editor(threeMacros(), true);
    EXPECT_EQ(editor.recordButtonTextKey(), "A_RECORD");
    EXPECT_FALSE(editor.startRecording(0)) << "no macro selected";
    editor.selectMacro(1);
    ASSERT_TRUE(editor.startRecording(1000));
    EXPECT_EQ(editor.recordButtonTextKey(), "MACRO_ACTION_STOP_RECORD");
    EXPECT_FALSE(editor.listEditable());
    EXPECT_EQ(editor.addMacro(prompter), AddMacroResult::Busy);
    EXPECT_EQ(editor.deleteSelectedMacro({}, prompter), DeleteMacroResult::Nothing);
    EXPECT_FALSE(editor.rename(u"x"));
    EXPECT_FALSE(editor.selectMacro(0));
    // The press at time 1040 is recorded as one row with delay 0. After beginRowEdit stops the
    // recording, the release is ignored.
    EXPECT_EQ(editor.onKeyEvent(testing::press(testing::kEvA), 1040), (RecordOutcome{true, 1}));
    editor.beginRowEdit();
    EXPECT_FALSE(editor.recording()) << "starting a delay edit stops the recording";
    EXPECT_EQ(editor.recordButtonTextKey(), "MACRO_ACTION_RECORD");
    EXPECT_EQ(editor.onKeyEvent(testing::release(testing::kEvA), 1080), RecordOutcome{});
    EXPECT_EQ(editor.actions(), (MacroActionRows{{0, kA, 0}}));
    EXPECT_EQ(editor.macros().size(), 3u);
}

// The row text joins the key name, the direction word and the delay in ms. The direction cell
// reuses the arrows of directionChoices.
TEST(RowTexts, AreReadableByAScreenReader) {
    testing::EnglishTexts english;
    EXPECT_EQ(actionRowText({100, kA, kMacroPress}), "A down, 100 ms");
    EXPECT_EQ(actionRowText({0, 0x02A, kMacroRelease}), "Left Shift up, 0 ms");
    EXPECT_EQ(actionKeyText({100, kA, kMacroPress}), "A");
    EXPECT_EQ(actionDirectionText({100, kA, kMacroPress}), "\u2193");
    EXPECT_EQ(actionDirectionText({100, kA, kMacroRelease}), "  \u2191");
    EXPECT_EQ(actionDelayText({40950, kA, kMacroRelease}), "40950");
}

// The option lives under PROFILES/RecordDelays as "1" or "0". A missing entry or any other value
// reads as off. A default-constructed store has no file, so writing to it fails.
TEST(RecordDelaysOption, LivesInProfilesUnderAFixedEntryAndReadsOnlyOneAsOn) {
    testing::EnglishTexts english;
    testing::TempFolder config;
    const AppProfileStore store(config.path());
    EXPECT_FALSE(readRecordDelaysOption(store)) << "missing";
    ASSERT_TRUE(writeRecordDelaysOption(store, true));
    EXPECT_TRUE(readRecordDelaysOption(store));
    EXPECT_EQ(CIniFile(store.file()).GetString("PROFILES", "RecordDelays", ""), "1");
    EXPECT_EQ(CIniFile(store.file()).GetString("PROFILES", "Record delays", "-"), "-")
        << "not under the language's label";
    for (const char* value : {"2", "yes", "", "-1"}) {
        ASSERT_TRUE(store.writeString("PROFILES", "RecordDelays", value));
        EXPECT_FALSE(readRecordDelaysOption(store)) << value;
    }
    ASSERT_TRUE(writeRecordDelaysOption(store, false));
    EXPECT_EQ(CIniFile(store.file()).GetString("PROFILES", "RecordDelays", ""), "0");
    EXPECT_FALSE(writeRecordDelaysOption(AppProfileStore{}, true)) << "no file: a failed write";
}

// An entry stored under the option's label in either language is read until the option is written
// again. From then on the fixed RecordDelays entry decides.
TEST(RecordDelaysOption, TakesUpTheEntryOfEitherLanguageUntilItIsWrittenAgain) {
    testing::EnglishTexts english;
    const std::string chineseLabel = text(kRecordDelaysEntryKey, 1);
    ASSERT_NE(chineseLabel, text(kRecordDelaysEntryKey, 0));
    for (const std::string& oldEntry : {std::string("Record delays"), chineseLabel}) {
        testing::TempFolder config;
        const AppProfileStore store(config.path());
        ASSERT_TRUE(store.writeString("PROFILES", oldEntry, "1"));
        EXPECT_TRUE(readRecordDelaysOption(store)) << oldEntry;
        ASSERT_TRUE(writeRecordDelaysOption(store, false));
        EXPECT_FALSE(readRecordDelaysOption(store)) << "the fixed entry wins";
    }
}

}  // namespace
}  // namespace quillmar
