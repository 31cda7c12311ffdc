// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The macro page of the key-assignment dialog by control id: the macro list and its edit field,
// Add and Delete, recording from the dialog's own key events with a clock the test sets, the
// action table (checked with QAbstractItemModelTester) and its cell editors, the row buttons, the
// record-delays option and the cycle count.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "config/app_profile_store.h"
#include "config/language.h"
#include "config/text_format.h"
#include "desktop/key_assignment/record_delays_option.h"
#include "keys/key_names.h"
#include "tests/qt/key_assignment/composite_dialog_fixture.h"

namespace quillmar {
namespace {

using namespace composite_test;
using testing::sendNativeKey;

// Q's key code and its main window button id, which the fixture's open takes together.
constexpr int kKeyQ = 0x10;
constexpr int kButtonQ = 1044;

// Builds a macro block with one cycle; newFlag is left at its default.
MacroBlock macroOf(std::uint16_t id, std::u16string name, MacroActionRows actions) {
    MacroBlock block;
    block.identifier = id;
    block.name = std::move(name);
    block.cycles = 1;
    block.actions = std::move(actions);
    return block;
}

class MacroPage : public CompositeDialog {
protected:
    void SetUp() override {
        CompositeDialog::SetUp();
        AppProfileStore::openDefault().writeString("PROFILES", "Record delays", "0");
    }
    // Replaces the macro list in the settings under their mutex; tests call it before open so the
    // dialog reads it.
    void setMacros(MacroList macros) {
        std::lock_guard lock(settings_.mutex());
        settings_.content().macros = std::move(macros);
    }
    MacroEditor& editor() { return dialog_->session().macroEditor(); }
    QTableView* table() { return get<QTableView>(kIdActionList); }
    // A row as the table shows it: key, direction, delay.
    std::vector<std::string> row(int r) {
        std::vector<std::string> cells;
        for (int c = 0; c < 3; ++c) {
            cells.push_back(table()->model()->index(r, c).data().toString().toStdString());
        }
        return cells;
    }
    void key(QEvent::Type type, int qtKey, std::uint32_t evdev, std::uint64_t at,
             bool autoRepeat = false) {
        // clock_ is set before the event, so the recorder stamps it with at.
        clock_ = at;
        sendNativeKey(*dialog_, type, qtKey, evdev, autoRepeat);
    }
    // Opens the delay, key or direction editor of a cell.
    QWidget* editCell(int r, int c) {
        // edit() asks the delegate for an editor, and processEvents lets it be created and
        // focused; the index widget is taken when there is one, otherwise the focused widget.
        const QModelIndex index = table()->model()->index(r, c);
        table()->setCurrentIndex(index);
        table()->edit(index);
        QApplication::processEvents();
        return table()->indexWidget(index) != nullptr ? table()->indexWidget(index)
                                                      : QApplication::focusWidget();
    }
    // The macro list is an editable combo box, and its line edit renames the selected macro.
    QLineEdit* macroName() { return get<QComboBox>(kIdMacroList)->lineEdit(); }
};

TEST_F(MacroPage, TheWorkedExampleIsRecordedFromTheDialogsKeyEvents) {
    Quillmar_DlgComposite& dialog = open(kKeyQ, kButtonQ);
    // The tester checks every model change for the rest of the test and aborts it at the first
    // broken rule.
    QAbstractItemModelTester tester(table()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    click(kIdPageMacro);
    // Record needs a macro to record into.
    EXPECT_FALSE(get<CPngButton>(kIdRecord)->isEnabled()) << "no macro yet";
    click(kIdMacroAdd);
    EXPECT_EQ(get<QComboBox>(kIdMacroList)->currentText().toStdString(), "Macro1");
    EXPECT_EQ(get<CPngButton>(kIdRecord)->text().toStdString(), "Record");
    // Recording with delays.
    click(kIdRecordDelays);
    // Record at 900, A down 1000, repeat 1050, A up 1100, B down 1300, B up 1600: each row's delay
    // is the time to the next action, 1100 - 1000 = 100, 1300 - 1100 = 200, 1600 - 1300 = 300, and
    // the last row 0; the repeat makes no row.
    clock_ = 900;
    click(kIdRecord);
    EXPECT_EQ(get<CPngButton>(kIdRecord)->text().toStdString(), "Stop");
    EXPECT_TRUE(get<CPngButton>(kIdRecord)->checkedState());
    // While recording, the macro list, Add and Delete are disabled, so the macro being recorded
    // cannot be swapped or removed.
    EXPECT_FALSE(get<QComboBox>(kIdMacroList)->isEnabled());
    EXPECT_FALSE(get<CPngButton>(kIdMacroAdd)->isEnabled());
    EXPECT_FALSE(get<CPngButton>(kIdMacroDelete)->isEnabled());
    key(QEvent::KeyPress, Qt::Key_A, kEvA, 1000);
    key(QEvent::KeyPress, Qt::Key_A, kEvA, 1050, true);
    key(QEvent::KeyRelease, Qt::Key_A, kEvA, 1100);
    key(QEvent::KeyPress, Qt::Key_B, kEvB, 1300);
    // Stopping with the Record button must leave the focus where it was at the last key.
    QWidget* focus = dialog.focusWidget();
    key(QEvent::KeyRelease, Qt::Key_B, kEvB, 1600);
    click(kIdRecord);
    EXPECT_EQ(dialog.focusWidget(), focus);
    EXPECT_EQ(get<CPngButton>(kIdRecord)->text().toStdString(), "Record");
    EXPECT_TRUE(get<QComboBox>(kIdMacroList)->isEnabled());
    ASSERT_EQ(table()->model()->rowCount(), 4);
    EXPECT_EQ(row(0), (std::vector<std::string>{"A", "\u2193", "100"}));
    // Up is shown with two leading spaces before the arrow; down has none.
    EXPECT_EQ(row(1), (std::vector<std::string>{"A", "  \u2191", "200"}));
    EXPECT_EQ(row(2), (std::vector<std::string>{"B", "\u2193", "300"}));
    EXPECT_EQ(row(3), (std::vector<std::string>{"B", "  \u2191", "0"}));
    EXPECT_EQ(table()->model()->index(0, 0).data(Qt::AccessibleTextRole).toString().toStdString(),
              "A down, 100 ms");
    EXPECT_EQ(table()->model()->index(3, 2).data(Qt::AccessibleTextRole).toString().toStdString(),
              "B up, 0 ms");
    EXPECT_EQ(table()->currentIndex().row(), 3) << "the last recorded row is selected";

    click(kIdCompositeOk);
    std::lock_guard lock(settings_.mutex());
    // After OK, Q in block 1 plays identifier 1 with extra 1, the default cycle count, and the
    // saved macro's newFlag is 0.
    const KeyFunctionRecord q = settings_.content().record(1, kKeyQ);
    EXPECT_EQ(q.type, KeyFunctionType::Macro);
    EXPECT_EQ(q.value, 1);
    EXPECT_EQ(q.extra, 1);
    ASSERT_EQ(settings_.content().macros.size(), 1u);
    EXPECT_EQ(settings_.content().macros[0].name, u"Macro1");
    EXPECT_EQ(settings_.content().macros[0].newFlag, 0);
    EXPECT_EQ(settings_.content().macros[0].actions.size(), 4u);
}

TEST_F(MacroPage, TheRecordDelaysOptionIsKeptInTheProfileStrings) {
    // The store is opened first; getString reads the current value after each toggle.
    AppProfileStore store = AppProfileStore::openDefault();
    open(kKeyQ, kButtonQ);
    click(kIdPageMacro);
    EXPECT_FALSE(get<QCheckBox>(kIdRecordDelays)->isChecked());
    click(kIdRecordDelays);
    // Each toggle writes the option to the profile strings at once, not at OK.
    EXPECT_EQ(store.getString("PROFILES", "RecordDelays"), "1");
    EXPECT_TRUE(editor().recordDelays());
    open(kKeyQ, kButtonQ);
    click(kIdPageMacro);
    EXPECT_TRUE(get<QCheckBox>(kIdRecordDelays)->isChecked()) << "read at opening";
    click(kIdMacroAdd);
    // The option is switched off during a recording; the key events after it get 50 ms each,
    // whatever their timestamps (700, 5000, 9000).
    clock_ = 0;
    click(kIdRecord);
    click(kIdRecordDelays);
    EXPECT_EQ(store.getString("PROFILES", "RecordDelays"), "0");
    key(QEvent::KeyPress, Qt::Key_A, kEvA, 700);
    key(QEvent::KeyRelease, Qt::Key_A, kEvA, 5000);
    key(QEvent::KeyPress, Qt::Key_B, kEvB, 9000);
    EXPECT_EQ(row(0)[2], "50") << "without delays every action waits 50 ms";
    EXPECT_EQ(row(1)[2], "50");
}

TEST_F(MacroPage, RecordingInsertsAfterTheSelectedRowAndShiftsTheDelays) {
    // Rows A down 100, A up 200, B down 0; Q already plays this macro, so the dialog opens on the
    // macro page.
    setMacros({macroOf(1, u"Keys", {{100, 0x1E, 0}, {200, 0x1E, 1}, {0, 0x30, 0}})});
    setRecord(1, kKeyQ, KeyFunctionType::Macro, 1);
    Quillmar_DlgComposite& dialog = open(kKeyQ, kButtonQ);
    QAbstractItemModelTester tester(table()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(dialog.session().assignment().page(), AssignmentPage::Macro) << "opens on its page";
    ASSERT_EQ(table()->model()->rowCount(), 3);
    // Row 0 is selected, so the recording goes in after it.
    table()->setCurrentIndex(table()->model()->index(0, 0));
    click(kIdRecordDelays);
    // Record at 10 and C down at 40: row 0's delay becomes 30, and the new C row takes the 100
    // that row 0 had.
    clock_ = 10;
    click(kIdRecord);
    key(QEvent::KeyPress, Qt::Key_C, 46, 40);
    click(kIdRecord);
    ASSERT_EQ(table()->model()->rowCount(), 4);
    EXPECT_EQ(row(0), (std::vector<std::string>{"A", "\u2193", "30"}));
    EXPECT_EQ(row(1), (std::vector<std::string>{"C", "\u2193", "100"}));
    EXPECT_EQ(row(2)[0], "A");
}

TEST_F(MacroPage, RowButtonsDeleteClearAndMove) {
    // Rows A down 10, A up 20, B down 30, B up 0.
    setMacros({macroOf(1, u"Keys", {{10, 0x1E, 0}, {20, 0x1E, 1}, {30, 0x30, 0}, {0, 0x30, 1}})});
    open(kKeyQ, kButtonQ);
    QAbstractItemModelTester tester(table()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    click(kIdPageMacro);
    ASSERT_EQ(table()->model()->rowCount(), 4);
    table()->setCurrentIndex(table()->model()->index(2, 0));
    // Moves B down from row 2 to the top with its delay 30, and the selection follows the moved
    // row.
    click(kIdRowToTop);
    EXPECT_EQ(row(0), (std::vector<std::string>{"B", "\u2193", "30"})) << "with its delay";
    EXPECT_EQ(table()->currentIndex().row(), 0);
    EXPECT_EQ(dialog_->focusWidget(), table()) << "the list keeps the focus";
    click(kIdRowDown);
    EXPECT_EQ(table()->currentIndex().row(), 1);
    EXPECT_EQ(row(1)[0], "B");
    click(kIdRowToBottom);
    EXPECT_EQ(row(3)[0], "B");
    // The moved row went to 1, to the bottom (3) and up to 2, which leaves B up at row 3 with 0.
    click(kIdRowUp);
    EXPECT_EQ(row(2)[0], "B");
    EXPECT_EQ(row(3), (std::vector<std::string>{"B", "  \u2191", "0"}));
    // Deleting row 2 leaves three rows and selects the row that moved into place 2.
    click(kIdRowDelete);
    EXPECT_EQ(table()->model()->rowCount(), 3);
    EXPECT_EQ(table()->currentIndex().row(), 2) << "the row that took its place";
    EXPECT_TRUE(get<CPngButton>(kIdCompositeApply)->isEnabled());

    // answers queues the reply to the next question.
    prompter_.answers = {false};
    click(kIdRowClear);
    EXPECT_EQ(prompter_.questions, std::vector<std::string>{"Delete every action of this macro?"});
    EXPECT_EQ(table()->model()->rowCount(), 3) << "No keeps the rows";
    prompter_.answers = {true};
    click(kIdRowClear);
    EXPECT_EQ(table()->model()->rowCount(), 0);
}

// typed is what the test types before "x-", shown the delay cell after Enter, and message whether
// the limit message must appear.
struct DelayEdit {
    std::string typed;
    std::string shown;
    bool message;
};

class DelayEdits : public MacroPage, public ::testing::WithParamInterface<DelayEdit> {};

TEST_P(DelayEdits, TheDelayCellTakesDigitsOnly) {
    const DelayEdit& c = GetParam();
    setMacros({macroOf(1, u"Keys", {{10, 0x1E, 0}, {20, 0x1E, 1}})});
    open(kKeyQ, kButtonQ);
    QAbstractItemModelTester tester(table()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    click(kIdPageMacro);
    ASSERT_EQ(table()->model()->rowCount(), 2);
    auto* edit = qobject_cast<QLineEdit*>(editCell(0, 2));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->accessibleName().toStdString(), "Delay (ms)");
    edit->selectAll();
    // The appended "x-" must be refused, so the field holds only the digits typed.
    QTest::keyClicks(edit, QString::fromStdString(c.typed + "x-"));
    EXPECT_EQ(edit->text().toStdString(), c.typed) << "digits only";
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(testing::waitUntil(
        [&] { return table()->indexWidget(table()->model()->index(0, 2)) == nullptr; }));
    QApplication::processEvents();
    EXPECT_EQ(row(0)[2], c.shown);
    EXPECT_TRUE(dialog_->isVisible()) << "Enter ended the edit, not the dialog";
    // The message can come after the commit, so the test waits for it.
    if (c.message) {
        ASSERT_TRUE(testing::waitUntil([&] { return !prompter_.messages.empty(); }));
        EXPECT_EQ(prompter_.messages, std::vector<std::string>{"A delay can be at most 40000 ms."});
    } else {
        QApplication::processEvents();
        EXPECT_TRUE(prompter_.messages.empty());
    }
}

// 40005 and an eleven-digit number both end at the 40000 ms limit with a message; 1234 is shown as
// 1230 without one.
INSTANTIATE_TEST_SUITE_P(Table, DelayEdits,
                         ::testing::Values(DelayEdit{"40005", "40000", true},
                                           DelayEdit{"1234", "1230", false},
                                           DelayEdit{"99999999999", "40000", true}),
                         [](const ::testing::TestParamInfo<DelayEdit>& param) {
                             // Gives instance names such as "Typed40005".
                             return "Typed" + param.param.typed;
                         });

TEST_F(MacroPage, KeyAndDirectionCellsOfferTheirChoicesAndAnEditStopsARecording) {
    setMacros({macroOf(1, u"Keys", {{10, 0x1E, 0}, {20, 0x1E, 1}})});
    setRecord(1, kKeyQ, KeyFunctionType::Macro, 1);
    open(kKeyQ, kButtonQ);
    QAbstractItemModelTester tester(table()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    clock_ = 5;
    // Starting an edit in the table has to end this recording.
    click(kIdRecord);
    ASSERT_TRUE(editor().recording());
    auto* keys = qobject_cast<QComboBox*>(editCell(1, 0));
    ASSERT_NE(keys, nullptr);
    EXPECT_FALSE(editor().recording()) << "starting an edit stops the recording";
    EXPECT_EQ(get<CPngButton>(kIdRecord)->text().toStdString(), "Record");
    // The key editor lists 111 key names and starts on the cell's key, A.
    EXPECT_EQ(keys->count(), 111);
    EXPECT_EQ(keys->currentText().toStdString(), keyName(0x1E));
    keys->setCurrentIndex(keys->findText(QString::fromStdString(keyName(0x030))));
    // commitData and closeEditor are emitted as the delegate would emit them on leaving the
    // editor, which writes B into the row.
    emit table()->itemDelegate()->commitData(keys);
    emit table()->itemDelegate()->closeEditor(keys);
    EXPECT_EQ(row(1)[0], "B");

    auto* direction = qobject_cast<QComboBox*>(editCell(1, 1));
    ASSERT_NE(direction, nullptr);
    EXPECT_EQ(direction->count(), 2);
    // Index 1 is up, row 1's current direction; index 0 turns it to down.
    EXPECT_EQ(direction->currentIndex(), 1);
    direction->setCurrentIndex(0);
    emit table()->itemDelegate()->commitData(direction);
    emit table()->itemDelegate()->closeEditor(direction);
    EXPECT_EQ(row(1), (std::vector<std::string>{"B", "\u2193", "20"}));
    EXPECT_TRUE(get<CPngButton>(kIdCompositeApply)->isEnabled());
}

TEST_F(MacroPage, TheCycleCountIsRewrittenWhenOutOfRange) {
    open(kKeyQ, kButtonQ);
    click(kIdPageMacro);
    click(kIdMacroAdd);
    auto* cycles = get<QLineEdit>(kIdCycles);
    EXPECT_EQ(cycles->text(), "1");
    // Each typed count is clamped into 1..255: 0 becomes 1, 300 becomes 255, 7 stays, and the
    // field and the editor agree.
    for (const auto& [typed, shown, stored] :
         {std::tuple{"0", "1", 1}, std::tuple{"300", "255", 255}, std::tuple{"7", "7", 7}}) {
        cycles->setFocus();
        cycles->selectAll();
        QTest::keyClicks(cycles, QString::fromLatin1(typed));
        EXPECT_EQ(cycles->text().toStdString(), shown) << typed;
        EXPECT_EQ(editor().cycles(), stored) << typed;
    }
    click(kIdCompositeOk);
    EXPECT_EQ(record(1, kKeyQ).extra, 7) << "the cycle count travels in the record";
}

TEST_F(MacroPage, TypingInTheListRenamesAndAnEmptyNameIsGenerated) {
    open(kKeyQ, kButtonQ);
    click(kIdPageMacro);
    QLineEdit* name = macroName();
    // Typing into an empty list makes a macro of that name.
    name->setFocus();
    // Typing into an empty list creates a macro with the typed text as its name.
    QTest::keyClicks(name, "Fire");
    ASSERT_EQ(editor().macros().size(), 1u);
    EXPECT_EQ(editor().entryName(0), "Fire");
    EXPECT_EQ(get<QComboBox>(kIdMacroList)->itemText(0).toStdString(), "Fire");
    QTest::keyClicks(name, " 2");
    EXPECT_EQ(editor().entryName(0), "Fire 2");
    EXPECT_EQ(name->text().toStdString(), "Fire 2");
    // Emptied: the macro takes the next generated name, the field stays as typed.
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_EQ(name->text().toStdString(), "");
    // The macro made from the typed name took the counter's first number.
    EXPECT_EQ(editor().entryName(0), "Macro2");
    // 300 characters are typed, and the name keeps the first 249.
    QTest::keyClicks(name, std::string(300, 'n').c_str());
    EXPECT_EQ(editor().entryName(0), std::string(249, 'n')) << "cut to 249 characters";
    // Enter in the field neither adds an entry nor closes the dialog.
    sendNativeKey(*dialog_, QEvent::KeyPress, Qt::Key_Return, kEvEnter);
    EXPECT_EQ(get<QComboBox>(kIdMacroList)->count(), 1);
    EXPECT_TRUE(dialog_->isVisible());
}

TEST_F(MacroPage, AMacroKeysUseIsDeletedOnlyAfterTheQuestionAndItsIdentifierIsReused) {
    // Three macros, identifiers 1 to 3; C plays Two, and D (0x20, button 1060) is the key being
    // assigned.
    setMacros({macroOf(1, u"One", {{0, 0x1E, 0}}), macroOf(2, u"Two", {{0, 0x30, 0}}),
               macroOf(3, u"Three", {{0, 0x2E, 0}})});
    setRecord(0, 0x2E, KeyFunctionType::Macro, 2);  // C plays Two in profile 0
    open(0x20, 1060);
    click(kIdPageMacro);
    auto* list = get<QComboBox>(kIdMacroList);
    EXPECT_EQ(list->count(), 3);
    list->setCurrentIndex(1);
    // Index 1 shows Two, whose only action is B.
    EXPECT_EQ(table()->model()->index(0, 0).data().toString().toStdString(), "B");
    prompter_.answers = {false};
    click(kIdMacroDelete);
    EXPECT_EQ(
        prompter_.questions,
        std::vector<std::string>{
            "Keys use this macro. Delete it anyway? Those keys get their default function back."});
    EXPECT_EQ(list->count(), 3) << "No keeps it";
    prompter_.answers = {true};
    click(kIdMacroDelete);
    EXPECT_EQ(list->count(), 2);
    // After the delete, the selection moves to the macro before the deleted one.
    EXPECT_EQ(list->currentIndex(), 0) << "the previous macro";
    click(kIdMacroAdd);
    EXPECT_EQ(list->count(), 3);
    // Add takes the freed identifier 2 and marks the block new with newFlag 1.
    EXPECT_EQ(editor().selectedBlock()->identifier, 2);
    EXPECT_EQ(editor().selectedBlock()->newFlag, 1);
    // A macro made in this dialog goes without a question.
    click(kIdMacroDelete);
    // Deleting the macro just made asks nothing, so the count stays at the two questions asked
    // before.
    EXPECT_EQ(prompter_.questions.size(), 2u);
    click(kIdMacroAdd);
    // OK applies the deletion: C loses its macro, and D plays the new identifier 2.
    click(kIdCompositeOk);
    EXPECT_EQ(record(0, 0x2E).type, KeyFunctionType::Default) << "C's macro was deleted";
    EXPECT_EQ(record(1, 0x20).type, KeyFunctionType::Macro);
    EXPECT_EQ(record(1, 0x20).value, 2) << "D plays the new macro 2";
}

TEST_F(MacroPage, AHundredMacrosAreTheMost) {
    MacroList hundred;
    // Identifiers 1 to 100, named "m" and the identifier's last digit, so names repeat.
    for (std::uint16_t id = 1; id <= 100; ++id) {
        hundred.push_back(
            macroOf(id, u"m" + std::u16string(1, static_cast<char16_t>(u'0' + id % 10)), {}));
    }
    setMacros(std::move(hundred));
    open(kKeyQ, kButtonQ);
    click(kIdPageMacro);
    EXPECT_EQ(get<QComboBox>(kIdMacroList)->count(), 100);
    // An Add at 100 macros shows the limit message and adds nothing.
    click(kIdMacroAdd);
    EXPECT_EQ(prompter_.messages,
              std::vector<std::string>{"There can be no more than 100 macros."});
    EXPECT_EQ(get<QComboBox>(kIdMacroList)->count(), 100);
}

TEST_F(MacroPage, LookingAtTheMacroPageChangesNoKey) {
    setRecord(1, kKeyQ, KeyFunctionType::SingleKey, 0x30);
    open(kKeyQ, kButtonQ);
    click(kIdPageMacro);
    // With no macros the page offers no row to delete, and OK stays disabled, so Q keeps its
    // single-key assignment.
    EXPECT_EQ(get<QComboBox>(kIdMacroList)->count(), 0);
    EXPECT_FALSE(get<CPngButton>(kIdRowDelete)->isEnabled());
    EXPECT_FALSE(get<CPngButton>(kIdCompositeOk)->isEnabled());
    setMacros({macroOf(1, u"One", {{0, 0x1E, 0}}), macroOf(2, u"Two", {{0, 0x30, 0}})});
    open(kKeyQ, kButtonQ);
    click(kIdPageMacro);
    // The first macro is shown, but only the activated signal makes a choice and enables OK.
    EXPECT_EQ(get<QComboBox>(kIdMacroList)->currentIndex(), 0) << "shown, not chosen";
    EXPECT_FALSE(get<CPngButton>(kIdCompositeOk)->isEnabled());
    emit get<QComboBox>(kIdMacroList)->activated(1);
    click(kIdCompositeOk);
    EXPECT_EQ(record(1, kKeyQ).type, KeyFunctionType::Macro);
    EXPECT_EQ(record(1, kKeyQ).value, 2);
}

TEST_F(MacroPage, RenamingKeepsTheCursorWhereTheUserTypesAndTheUndoSteps) {
    setMacros({macroOf(1, u"Greeting", {{0, 0x1E, 0}})});
    open(kKeyQ, kButtonQ);
    click(kIdPageMacro);
    QLineEdit* name = macroName();
    name->setFocus();
    // Cursor at 3 in "Greeting": typing "xy" gives "Grexyeting" with the cursor at 5, and the list
    // entry and the editor's name follow each keystroke.
    name->setCursorPosition(3);
    QTest::keyClicks(name, "xy");
    EXPECT_EQ(name->text().toStdString(), "Grexyeting");
    EXPECT_EQ(name->cursorPosition(), 5);
    EXPECT_EQ(editor().entryName(0), "Grexyeting");
    EXPECT_EQ(get<QComboBox>(kIdMacroList)->itemText(0).toStdString(), "Grexyeting");
    // Renaming keeps the field's undo history, so undo changes the text back.
    ASSERT_TRUE(name->isUndoAvailable());
    name->undo();
    EXPECT_NE(name->text().toStdString(), "Grexyeting");
}

TEST_F(MacroPage, LeavingThePageStopsARecordingAndMediaKeysAreNotRecorded) {
    open(kKeyQ, kButtonQ);
    click(kIdPageMacro);
    click(kIdMacroAdd);
    click(kIdRecord);
    // The recorder does not take a media key: sendNativeKey returns false and no row is added.
    EXPECT_FALSE(sendNativeKey(*dialog_, QEvent::KeyPress, Qt::Key_VolumeMute, kEvMute))
        << "a media key is passed on";
    EXPECT_EQ(table()->model()->rowCount(), 0);
    // Switching to the media page ends the recording, and the button reads Record again on return.
    click(kIdPageMedia);
    EXPECT_FALSE(editor().recording());
    click(kIdPageMacro);
    EXPECT_EQ(get<CPngButton>(kIdRecord)->text().toStdString(), "Record");
}

}  // namespace
}  // namespace quillmar
