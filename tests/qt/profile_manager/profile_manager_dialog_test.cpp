// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The profile manager (dialog 131) opened from the main window's button 1005 and driven by control
// id against the simulated keyboard and its trace: the three rows with the active one checked,
// one check at a time, Apply's switch and reload, Add, Load and Delete, the main window's own
// profile switch while it is open, its cancellation, its names for a screen reader.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <fstream>

#include "config/app_profile_store.h"
#include "config/instance_ids.h"
#include "config/language.h"
#include "config/text_format.h"
#include "desktop/main_window/main_window_ids.h"
#include "desktop/profile_manager/profile_manager_ids.h"
#include "device/command_set.h"
#include "device/keyboard_events.h"
#include "qt/kit/dialog_ids.h"
#include "qt/profile_manager/profile_manager_dialog.h"
#include "store/settings_image.h"
#include "store/user_folder.h"
#include "tests/qt/main_window/aux_dialogs_test_support.h"

namespace quillmar {
namespace {

using testing::AuxDialogWindow;
using testing::ScratchFolder;
using testing::waitUntil;

using Dialog = CQuillmar_DlgProfile;

std::string profilesValue(const std::string& name) {
    return AppProfileStore::openDefault().getString("PROFILES", name, "<none>");
}

// One entry per row from column 0's check state; for example {false, true, false} means only the
// second row is checked.
std::vector<bool> checks(const Dialog& dialog) {
    std::vector<bool> out;
    for (int row = 0; row < dialog.list()->rowCount(); ++row) {
        out.push_back(dialog.list()->item(row, 0)->checkState() == Qt::Checked);
    }
    return out;
}

// What a click on a row's check box does.
void clickCheck(Dialog& dialog, int row, bool checked) {
    // The dialog handles item changes, so setting the state here runs the same handler that keeps
    // one check at a time and updates Apply.
    dialog.list()->item(row, 0)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Fails when the button is missing or disabled instead of clicking a dead control; the ASSERTs end
// only this helper, so callers continue.
void click(Dialog& dialog, int id) {
    auto* button = dialog.controlAs<CPngButton>(id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isEnabled()) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

// The first report that writes something: device info, parameters, tables, macros, colours.
std::vector<Report>::const_iterator firstWrite(const std::vector<Report>& sent) {
    // Any opcode in byte 3 other than these four reads counts as a write; a trace of reads only
    // yields sent.end().
    return std::find_if(sent.begin(), sent.end(), [](const Report& r) {
        return r[3] != kOpReadDeviceInfo && r[3] != kOpReadKeyTable && r[3] != kOpReadMacroArea &&
               r[3] != kOpReadParameters;
    });
}

// Across these tests Apply is enabled only while the checked row differs from the profile the
// dialog last showed as active.
bool applyEnabled(const Dialog& dialog) {
    return dialog.control(kIdProfileApply)->isEnabled();
}

// Runs each case against both keyboard models; TearDown restores English because one flow switches
// the language while the dialog is open.
class ProfileManagerDialog : public ::testing::TestWithParam<KeyboardModel> {
protected:
    void SetUp() override {
        CBaseDialog::setSkinFailureHandler([](const std::string&) {});
    }
    void TearDown() override {
        CBaseDialog::setSkinFailureHandler({});
        overrideLanguage(kLanguageEnglish);
    }
    // The test window is built for the model under test before each case.
    AuxDialogWindow w{GetParam()};
};

TEST_P(ProfileManagerDialog, OpensWithThreeRowsTheActiveOneCheckedAndApplyDisabled) {
    // create(1) makes profile index 1 active, which the dialog must show as the second row
    // checked.
    w.create(1);
    const std::filesystem::path cache = profileCachePath(
        buildPathTable(testing::buildDataFolder(), "/usr/bin/quillmar").programFolder);
    int openCount = 0;
    // whileOpen opens the dialog through the window's profile-manager button, runs the body while
    // it is shown, and returns false on failure; the open count is captured inside because the
    // dialog is closed afterwards.
    ASSERT_TRUE(w.whileOpen<Dialog>(kIdProfiles, kProfileManagerDialog, [&](Dialog& dialog) {
        openCount = w.window->dialogs().openCount(kProfileManagerDialog);
        EXPECT_EQ(dialog.resourceNumber(), kProfileDialogResource);
        ASSERT_EQ(dialog.list()->rowCount(), 3);
        EXPECT_EQ(checks(dialog), (std::vector<bool>{false, true, false}));
        EXPECT_FALSE(applyEnabled(dialog));
        for (int row = 0; row < 3; ++row) {
            // Named by the keyboard profile they stand for, not by the cache file.
            EXPECT_EQ(dialog.list()->item(row, 1)->text().toStdString(),
                      "Keyboard profile " + std::to_string(row + 1));
            EXPECT_NE(dialog.list()->item(row, 1)->text().toStdString(), cache.stem().string());
            EXPECT_EQ(dialog.list()->item(row, 0)->data(Qt::AccessibleTextRole).toString(),
                      dialog.list()->item(row, 1)->text());
            // The folder column holds the cache file's parent folder with a trailing '/'.
            EXPECT_EQ(dialog.list()->item(row, 2)->text().toStdString(),
                      cache.parent_path().string() + "/");
        }
        EXPECT_EQ(dialog.list()->horizontalHeaderItem(0)->text().toStdString(), "Active");
        EXPECT_EQ(dialog.list()->horizontalHeaderItem(2)->text().toStdString(), "Folder");
        // Every control sits where the skin puts it.
        for (const int id :
             std::initializer_list<int>{kIdDialogOk, kIdDialogCancel, kIdProfileAdd, kIdProfileLoad,
                                        kIdProfileDelete, kIdProfileApply, kIdProfileList}) {
            ASSERT_NE(dialog.control(id), nullptr) << id;
            EXPECT_GT(dialog.control(id)->width(), 1) << id;
            EXPECT_TRUE(dialog.control(id)->isVisible()) << id;
        }
        // The test control exists in the dialog but must stay hidden.
        EXPECT_FALSE(dialog.control(kIdProfileTest)->isVisible());
    }));
    // Exactly one instance was open during the body, and none remains after whileOpen returns.
    EXPECT_EQ(openCount, 1);
    EXPECT_EQ(w.window->dialogs().openCount(kProfileManagerDialog), 0);
    EXPECT_TRUE(w.keyboard->trace().sent().empty()) << "opening reads nothing from the keyboard";
}

TEST_P(ProfileManagerDialog, CheckingRowTwoAndApplyingSwitchesTheKeyboardAndReloadsIt) {
    w.create(1);
    const std::filesystem::path cache = profileCachePath(w.window->paths().programFolder);
    ASSERT_TRUE(w.whileOpen<Dialog>(kIdProfiles, kProfileManagerDialog, [&](Dialog& dialog) {
        // Checking row 2 clears row 1, so one row stays checked.
        clickCheck(dialog, 2, true);
        EXPECT_EQ(checks(dialog), (std::vector<bool>{false, false, true})) << "one check";
        EXPECT_TRUE(applyEnabled(dialog));
        // Going back to the row the dialog opened with disables Apply again.
        clickCheck(dialog, 1, true);
        EXPECT_FALSE(applyEnabled(dialog)) << "back to what was opened";
        clickCheck(dialog, 2, true);
        // The cache file is rewritten by the reload.
        std::ofstream(cache, std::ios::binary | std::ios::trunc) << "stale";
        w.keyboard->trace().clear();

        click(dialog, kIdProfileApply);
        // Apply is disabled as soon as it is clicked, before the keyboard work has finished.
        EXPECT_FALSE(applyEnabled(dialog));
        w.settle();

        const std::vector<Report> sent = w.keyboard->trace().sent();
        const auto write = firstWrite(sent);
        ASSERT_NE(write, sent.end());
        // The first write must be the device information, with the new active profile at offset 8
        // + kDeviceInfoActiveProfile; checked row 2 is sent as 2.
        EXPECT_EQ((*write)[3], kOpWriteDeviceInfo);
        EXPECT_EQ((*write)[8 + kDeviceInfoActiveProfile], 2);
        // Counts reports with the given opcode after that first write, so reads done before the
        // switch do not count.
        const auto reads = [&](std::uint8_t op) {
            return std::count_if(write + 1, sent.end(),
                                 [op](const Report& r) { return r[3] == op; });
        };
        EXPECT_GT(reads(kOpReadKeyTable), 0) << "the key tables are read again";
        EXPECT_GT(reads(kOpReadMacroArea), 0) << "and the macro area";
        EXPECT_EQ(reads(kOpWriteDeviceInfo), 0);
        EXPECT_EQ(w.keyboard->memory().deviceInfo[kDeviceInfoActiveProfile], 2);

        // PROFILE00 holds the checked row plus one: row 2 is stored as "3", and each on-board
        // profile key points at the cache file.
        EXPECT_EQ(profilesValue("PROFILE00"), "3");
        for (const char* name : {"PROFILE01", "PROFILE02", "PROFILE03"}) {
            EXPECT_EQ(profilesValue(name), cache.string()) << name;
        }
        EXPECT_TRUE(readProfileFile(cache).has_value()) << "the cache file was written again";

        // The main window shows Profile 3 as after its own refresh.
        EXPECT_TRUE(w.window->controlAs<CPngButton>(kIdProfile3)->checkedState());
        EXPECT_FALSE(w.window->controlAs<CPngButton>(kIdProfile2)->checkedState());
        // The window's panel follows to profile index 2 and has no unapplied changes left.
        EXPECT_EQ(w.window->panel().panelProfile(), 2);
        EXPECT_FALSE(w.window->settingsDirty());
        EXPECT_EQ(checks(dialog), (std::vector<bool>{false, false, true}));
        EXPECT_FALSE(applyEnabled(dialog));

        // OK with nothing to apply closes without touching the keyboard.
        w.keyboard->trace().clear();
        // With nothing pending, OK just closes; the trace check after whileOpen confirms that
        // nothing was sent.
        click(dialog, kIdDialogOk);
        EXPECT_FALSE(dialog.isVisible());
    }));
    w.settle();
    EXPECT_TRUE(w.keyboard->trace().sent().empty());
    EXPECT_TRUE(w.prompter.messages.empty());
}

TEST_P(ProfileManagerDialog, OkAppliesTheCheckedRowAndTheWindowFollowsAfterTheDialogClosed) {
    w.create(0);
    ASSERT_TRUE(w.whileOpen<Dialog>(kIdProfiles, kProfileManagerDialog, [&](Dialog& dialog) {
        // Row 1 is checked and OK is pressed without Apply, so the OK path itself must do the
        // switch.
        clickCheck(dialog, 1, true);
        click(dialog, kIdDialogOk);
    }));
    w.settle();
    // After the dialog closes and the work settles, the keyboard is on profile index 1 and the
    // window's Profile 2 button is checked.
    EXPECT_EQ(w.keyboard->memory().deviceInfo[kDeviceInfoActiveProfile], 1);
    EXPECT_TRUE(w.window->controlAs<CPngButton>(kIdProfile2)->checkedState());
    // Opened again: the rows of the on-board profiles, the new active one checked.
    ASSERT_TRUE(w.whileOpen<Dialog>(kIdProfiles, kProfileManagerDialog, [&](Dialog& dialog) {
        EXPECT_EQ(checks(dialog), (std::vector<bool>{false, true, false}));
        click(dialog, kIdDialogCancel);
    }));
}

INSTANTIATE_TEST_SUITE_P(BothControllers, ProfileManagerDialog,
                         ::testing::Values(kModel7903, kModel505B),
                         [](const ::testing::TestParamInfo<KeyboardModel>& model) {
                             // Names the instances by vendor id: 0x0C45 gives C45_7903, and any
                             // other vendor gives 320F_505B.
                             return model.param.vendorId == 0x0C45 ? std::string("C45_7903")
                                                                   : std::string("320F_505B");
                         });

// The cases below need one controller only.
class ProfileManagerFlows : public ::testing::Test {
protected:
    void SetUp() override {
        CBaseDialog::setSkinFailureHandler([](const std::string&) {});
    }
    void TearDown() override {
        CBaseDialog::setSkinFailureHandler({});
        overrideLanguage(kLanguageEnglish);
    }
    // One window for the default model, and a scratch folder for the files that these flows
    // create.
    AuxDialogWindow w;
    ScratchFolder scratch;
};

TEST_F(ProfileManagerFlows, AddIntoAPlaceThatCannotBeWrittenShowsTheMessageAndAddsNoRow) {
    w.create(0);
    // A folder that is a file: nobody, root included, can create a file in it.
    const std::filesystem::path notAFolder = scratch.path() / "plain-file";
    // A plain file stands where a folder is expected, so creating refused below it fails however
    // the tests are run.
    testing::writeFile(notAFolder, "x");
    const std::filesystem::path refused = notAFolder / "new.fwc";
    const std::filesystem::path fresh = scratch.path() / "fresh";
    // The scripted file dialog answers the three Add clicks in order: the refused path, a bare
    // name without suffix, then a cancel.
    w.files.answers = {refused, fresh, std::nullopt};
    ASSERT_TRUE(w.whileOpen<Dialog>(kIdProfiles, kProfileManagerDialog, [&](Dialog& dialog) {
        click(dialog, kIdProfileAdd);
        EXPECT_EQ(w.prompter.messages,
                  (std::vector<std::string>{
                      std::string("The file ") + refused.string() +
                      " could not be created. Please choose a folder you can write to."}));
        EXPECT_EQ(dialog.list()->rowCount(), 3);
        EXPECT_FALSE(applyEnabled(dialog));
        EXPECT_FALSE(std::filesystem::exists(refused));

        // Elsewhere: a new default file, ".fwc" added, its row appended.
        click(dialog, kIdProfileAdd);
        ASSERT_EQ(dialog.list()->rowCount(), 4);
        EXPECT_EQ(dialog.list()->item(3, 1)->text(), QStringLiteral("fresh"));
        // The new file must have exactly this size and parse as a profile file.
        EXPECT_EQ(std::filesystem::file_size(scratch.path() / "fresh.fwc"), 32832U);
        EXPECT_TRUE(readProfileFile(scratch.path() / "fresh.fwc").has_value());
        EXPECT_TRUE(applyEnabled(dialog));

        // A cancelled file dialog changes nothing.
        click(dialog, kIdProfileAdd);
        EXPECT_EQ(dialog.list()->rowCount(), 4);
    }));
    // The save dialog proposed a file inside the per-user folder and adds ".fwc" to a bare name.
    ASSERT_EQ(w.files.requests.size(), 3U);
    // The first proposed file lies inside the per-user folder, with "fwc" as the default suffix
    // and "Add" as the caption.
    EXPECT_EQ(w.files.requests[0].start.parent_path(), userFolderPath());
    EXPECT_EQ(w.files.requests[0].defaultSuffix, "fwc");
    EXPECT_EQ(w.files.requests[0].caption, "Add");
    EXPECT_EQ(w.prompter.messages.size(), 1U);
    EXPECT_TRUE(w.keyboard->trace().sent().empty());
}

TEST_F(ProfileManagerFlows, LoadAndDeleteAndALoadedFileCantBeMadeActive) {
    w.create(0);
    const std::filesystem::path other = scratch.path() / "other.fwc";
    // Two Load answers: each Load click takes the next one and appends a row.
    w.files.answers = {other, scratch.path() / "last.fwc"};
    ASSERT_TRUE(w.whileOpen<Dialog>(kIdProfiles, kProfileManagerDialog, [&](Dialog& dialog) {
        click(dialog, kIdProfileLoad);
        click(dialog, kIdProfileLoad);
        // The three on-board rows plus two loaded rows give five.
        ASSERT_EQ(dialog.list()->rowCount(), 5);
        EXPECT_EQ(dialog.list()->item(3, 1)->text(), QStringLiteral("other"));
        EXPECT_FALSE(std::filesystem::exists(other)) << "Load does not open the file";

        // Delete with the last row selected removes it and selects the one before.
        dialog.list()->selectRow(4);
        click(dialog, kIdProfileDelete);
        ASSERT_EQ(dialog.list()->rowCount(), 4);
        EXPECT_EQ(dialog.list()->currentRow(), 3);
        // Nothing selected: nothing happens.
        dialog.list()->clearSelection();
        click(dialog, kIdProfileDelete);
        EXPECT_EQ(dialog.list()->rowCount(), 4);

        // The fourth row, a loaded file, can't be made active: the user is told why, the
        // keyboard's profile stays checked, and Apply leaves the keyboard on an editable profile.
        w.prompter.messages.clear();
        // Checking loaded row 3 is refused: the check goes back to the keyboard's row 0 and the
        // user gets one message.
        clickCheck(dialog, 3, true);
        EXPECT_EQ(checks(dialog), (std::vector<bool>{true, false, false, false}));
        EXPECT_EQ(w.prompter.messages,
                  std::vector<std::string>{text("PROFILE_ROW_NOT_ON_KEYBOARD")});
        EXPECT_FALSE(dialog.list()->item(3, 0)->toolTip().isEmpty()) << "the check box says why";
        w.keyboard->trace().clear();
        click(dialog, kIdProfileApply);
        w.settle();
        EXPECT_EQ(w.keyboard->memory().deviceInfo[kDeviceInfoActiveProfile], 0);
        // Apply records the loaded file: PROFILE00 is "4", which is row 3 plus one, and PROFILE04
        // holds its path, while the keyboard stays on profile index 0.
        EXPECT_EQ(profilesValue("PROFILE00"), "4");
        EXPECT_EQ(profilesValue("PROFILE04"), other.string());
        EXPECT_TRUE(w.window->controlAs<CPngButton>(kIdProfile1)->checkedState());
    }));
    // Both Load requests were made, and the first one started in the per-user folder itself.
    ASSERT_EQ(w.files.requests.size(), 2U);
    EXPECT_EQ(w.files.requests[0].start, userFolderPath());
}

TEST_F(ProfileManagerFlows, UnappliedEditsOfTheWindowAreAskedAboutBeforeTheReload) {
    w.create(0);
    // Marks the window dirty, so the switch has unapplied edits to ask about.
    w.window->keyEdited();  // as the key-assignment dialog does after changing a record
    ASSERT_TRUE(w.window->settingsDirty());
    // The main window asks, as before its own profile switch.
    testing::MessageBoxAnswerer yes(true);
    ASSERT_TRUE(w.whileOpen<Dialog>(kIdProfiles, kProfileManagerDialog, [&](Dialog& dialog) {
        clickCheck(dialog, 2, true);
        w.keyboard->trace().clear();
        click(dialog, kIdProfileApply);
        w.settle();
    }));
    EXPECT_EQ(yes.texts(),
              (std::vector<std::string>{"This profile has changes that were not applied. Apply "
                                        "them before switching profiles?"}));
    // Yes: the window's Apply group went first, then the switch.
    const std::vector<Report> sent = w.keyboard->trace().sent();
    // Finds the first report with a given opcode; comparing iterators shows the order in which the
    // reports were sent.
    const auto first = [&](std::uint8_t op) {
        return std::find_if(sent.begin(), sent.end(), [op](const Report& r) { return r[3] == op; });
    };
    ASSERT_NE(first(kOpBeginConfig), sent.end());
    ASSERT_NE(first(kOpWriteDeviceInfo), sent.end());
    // The begin-config report of the window's own apply precedes the profile switch's
    // device-information write.
    EXPECT_LT(first(kOpBeginConfig), first(kOpWriteDeviceInfo));
    EXPECT_EQ(w.keyboard->memory().deviceInfo[kDeviceInfoActiveProfile], 2);
    EXPECT_FALSE(w.window->settingsDirty());
}

TEST_F(ProfileManagerFlows, ASwitchTheKeyboardRefusesIsReportedAndTheListShowsTheActiveOne) {
    w.create(1);
    ASSERT_TRUE(w.whileOpen<Dialog>(kIdProfiles, kProfileManagerDialog, [&](Dialog& dialog) {
        clickCheck(dialog, 0, true);
        // The device information is read, then its write does not reach the keyboard.
        sim::FaultPlan plan;
        // Lets the device-information read through, then fails the next write.
        plan.skipReports = 1;
        plan.failWrites = 1;
        w.keyboard->setFaultPlan(plan);
        click(dialog, kIdProfileApply);
        w.settle();
        // The fault plan is cleared before the checks, so later work sees a healthy keyboard.
        w.keyboard->setFaultPlan({});
        EXPECT_EQ(w.prompter.messages,
                  std::vector<std::string>{"The keyboard did not switch to the checked profile. "
                                           "Please check that it is connected and apply again."});
        EXPECT_EQ(w.keyboard->memory().deviceInfo[kDeviceInfoActiveProfile], 1);
        // After the failed switch the list shows the still active row 1 again, and Apply is off.
        EXPECT_EQ(checks(dialog), (std::vector<bool>{false, true, false}));
        EXPECT_FALSE(applyEnabled(dialog));
    }));
}

TEST_F(ProfileManagerFlows, TheWindowsProfileSwitchChecksTheRowAndDisablesApply) {
    w.create(0);
    ASSERT_TRUE(w.whileOpen<Dialog>(kIdProfiles, kProfileManagerDialog, [&](Dialog& dialog) {
        // The keyboard's own profile shortcut while the dialog is open.
        w.window->controller().profiles().selectProfile(2);
        w.settle();
        EXPECT_EQ(checks(dialog), (std::vector<bool>{false, false, true}));
        EXPECT_FALSE(applyEnabled(dialog));
        EXPECT_EQ(w.keyboard->memory().deviceInfo[kDeviceInfoActiveProfile], 2);
    }));
}

TEST_F(ProfileManagerFlows, TheKeyboardLeavingOrTheProgramEndingCancelsIt) {
    w.create(0);
    bool closed = false;
    ASSERT_TRUE(w.whileOpen<Dialog>(kIdProfiles, kProfileManagerDialog, [&](Dialog& dialog) {
        // Detaching the keyboard must close the open dialog at once, inside the body.
        w.window->keyboardDetached();
        closed = !dialog.isVisible();
    }));
    EXPECT_TRUE(closed);
    EXPECT_EQ(w.window->dialogs().openCount(), 0);

    ASSERT_TRUE(w.whileOpen<Dialog>(kIdProfiles, kProfileManagerDialog, [&](Dialog& dialog) {
        // Shutdown also closes it, and w.ends counts one program end.
        w.window->shutdown();
        closed = !dialog.isVisible();
    }));
    EXPECT_TRUE(closed);
    EXPECT_EQ(w.ends, 1);
    EXPECT_EQ(w.window->dialogs().openCount(), 0);
}

// Returns nullptr when the list has no accessible table interface, so the caller's ASSERT_NE
// catches it instead of dereferencing.
QAccessibleInterface* cellOf(QTableWidget* list, int row, int column) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
    if (table == nullptr || table->tableInterface() == nullptr) {
        return nullptr;
    }
    return table->tableInterface()->cellAt(row, column);
}

TEST_F(ProfileManagerFlows, RowsAreCheckableItemsNamedByTheirProfileAndButtonsByWhatTheyDo) {
    w.create(1);
    EXPECT_EQ(w.window->control(kIdProfiles)->accessibleName().toStdString(), "Profile manager");
    const std::string fileName = profileCachePath(w.window->paths().programFolder).stem().string();
    ASSERT_TRUE(w.whileOpen<Dialog>(kIdProfiles, kProfileManagerDialog, [&](Dialog& dialog) {
        const std::pair<int, const char*> names[] = {
            {kIdProfileAdd, "Add"}, {kIdProfileLoad, "Load"},    {kIdProfileDelete, "Delete"},
            {kIdDialogOk, "OK"},    {kIdDialogCancel, "Cancel"}, {kIdProfileApply, "Apply"},
        };
        for (const auto& [id, name] : names) {
            EXPECT_EQ(dialog.control(id)->accessibleName(), QString::fromUtf8(name)) << id;
        }
        EXPECT_EQ(dialog.list()->accessibleName().toStdString(), "Configuration files");
        for (int row = 0; row < 3; ++row) {
            QAccessibleInterface* cell = cellOf(dialog.list(), row, 0);
            ASSERT_NE(cell, nullptr);
            // Read by the keyboard profile the row stands for, not by the cache file's name.
            EXPECT_EQ(cell->text(QAccessible::Name).toStdString(),
                      "Keyboard profile " + std::to_string(row + 1));
            EXPECT_NE(cell->text(QAccessible::Name).toStdString(), fileName);
            EXPECT_TRUE(cell->state().checkable);
            // Every row's check box is checkable, and only row 1, the active profile, reports
            // checked.
            EXPECT_EQ(static_cast<bool>(cell->state().checked), row == 1);
        }
        // The language changes while it is open: every name follows.
        w.window->onCommand(kCommandLanguageChinese);
        EXPECT_EQ(dialog.control(kIdProfileAdd)->accessibleName(), QString::fromUtf8("添加"));
        EXPECT_EQ(dialog.control(kIdProfileApply)->accessibleName(), QString::fromUtf8("应用"));
        EXPECT_EQ(dialog.list()->horizontalHeaderItem(1)->text(), QString::fromUtf8("名称"));
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("情景模式管理"));
        EXPECT_EQ(w.window->control(kIdProfiles)->accessibleName(),
                  QString::fromUtf8("情景模式管理"));
        EXPECT_EQ(dialog.list()->item(0, 1)->text(), QString::fromUtf8("键盘情景模式1"));
        w.window->onCommand(kCommandLanguageEnglish);
        EXPECT_EQ(dialog.control(kIdProfileAdd)->accessibleName(), QStringLiteral("Add"));
    }));
}

TEST_F(ProfileManagerFlows, TheKeyboardChecksARowWithSpace) {
    w.create(1);
    ASSERT_TRUE(w.whileOpen<Dialog>(kIdProfiles, kProfileManagerDialog, [&](Dialog& dialog) {
        // The keyboard starts on the active row's check box; nothing is selected.
        EXPECT_EQ(dialog.list()->currentRow(), 1);
        EXPECT_EQ(dialog.list()->currentColumn(), 0);
        EXPECT_TRUE(dialog.list()->selectionModel()->selectedRows().isEmpty());
        dialog.list()->setFocus();
        // Down moves from row 1 to row 2 and Space checks it, which enables Apply.
        QTest::keyClick(dialog.list(), Qt::Key_Down);
        QTest::keyClick(dialog.list(), Qt::Key_Space);
        EXPECT_EQ(checks(dialog), (std::vector<bool>{false, false, true}));
        EXPECT_TRUE(applyEnabled(dialog));
    }));
}

TEST_F(ProfileManagerFlows, EveryVisibleControlHasAName) {
    w.create(0);
    ASSERT_TRUE(w.whileOpen<Dialog>(kIdProfiles, kProfileManagerDialog, [&](Dialog& dialog) {
        int controls = 0;
        for (const auto& [id, widget] : dialog.controls()) {
            // Counts only buttons and item views; hidden ones such as the test control are
            // skipped.
            const bool control = qobject_cast<QAbstractButton*>(widget) != nullptr ||
                                 qobject_cast<QAbstractItemView*>(widget) != nullptr;
            if (control && widget->isVisible()) {
                ++controls;
                EXPECT_FALSE(widget->accessibleName().trimmed().isEmpty()) << id;
                // The Tab bit must be set in the focus policy, so each control can be reached by
                // Tab.
                EXPECT_NE(widget->focusPolicy() & Qt::TabFocus, 0) << id << " reachable by Tab";
            }
        }
        // Seven visible controls: OK, Cancel, Add, Load, Delete, Apply and the list.
        EXPECT_EQ(controls, 7);
    }));
}

TEST_F(ProfileManagerFlows, F1AsksForHelp) {
    // The dialog alone, with a help hook that counts.
    testing::RecordingPrompter prompter;
    testing::ScriptedFiles files;
    const PathTable paths = buildPathTable(testing::buildDataFolder(), "/usr/bin/quillmar");
    ProfileManager manager(paths.programFolder, AppProfileStore::openDefault(), prompter);
    DialogRunner runner;
    int helps = 0;
    // Built without the main window; -1 as the active profile leaves every row unchecked, and the
    // help hook counts F1 presses.
    Dialog dialog(nullptr, ProfileDialogSetup{
                               paths.profileSkin,
                               paths.programFolder,
                               manager,
                               files,
                               [&runner](const std::function<SheetSet()>& load) -> const SheetSet& {
                                   // Both dialogs load their sheets through the same runner under
                                   // the key "profile", which lets the runner load them once.
                                   return runner.sheets("profile", load);
                               },
                               -1,
                               {},
                               [&helps] { ++helps; },
                           });
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(checks(dialog), (std::vector<bool>{false, false, false})) << "no active profile";
    QTest::keyClick(&dialog, Qt::Key_F1);
    EXPECT_EQ(helps, 1);
    // The sheets are loaded once per dialog class.
    Dialog second(nullptr, ProfileDialogSetup{
                               paths.profileSkin,
                               paths.programFolder,
                               manager,
                               files,
                               [&runner](const std::function<SheetSet()>& load) -> const SheetSet& {
                                   return runner.sheets("profile", load);
                               },
                               0,
                               {},
                               {}});
    ASSERT_TRUE(second.OnInitDialog());
    // The second dialog reused the sheets loaded for the first, so there was one load in all.
    EXPECT_EQ(runner.sheetLoads(), 1U);
}

}  // namespace
}  // namespace quillmar
