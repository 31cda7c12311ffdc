// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window for a screen reader and for the dialogs to come: accessible names in the
// current language (renamed when the language changes), the language choice of Button Menu 1139,
// the keyboard focus order, and the dialog runner (open-counter, cancellation on
// WM_MAIN_DETACHED and at shutdown, language forwarding, sheets loaded once per dialog class).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "config/language.h"
#include "config/user_registry.h"
#include "desktop/main_window/key_map.h"
#include "desktop/main_window/main_window_ids.h"
#include "qt/main_window/quillmar_dlg.h"
#include "tests/qt/support/test_main_window.h"
#include "tests/qt/support/ui_test_support.h"

namespace quillmar {
namespace {

using testing::buildDataFolder;
using testing::waitUntil;

// The accessible name of the main window's control by id; a wrong id fails the test with the
// id's name.
#define NAME_OF(id) FIND_CONTROL(QWidget, *window_, id)->accessibleName()

// A dialog as a later window would be: it takes the language and counts what it was told.
class FakeDialog : public QDialog, public LanguageAware {
public:
    // With no vector given, the dialog ignores language changes; the detach and shutdown tests
    // construct it that way because they never check what it was told.
    explicit FakeDialog(std::vector<int>* languages = nullptr) : languages_(languages) {}
    // Appends each forwarded index in order, so the language test can check how often and with
    // what the runner called it: exactly once, with 0, when Chinese is chosen while the dialog is
    // open.
    void onLanguage(int index) override {
        if (languages_ != nullptr) {
            languages_->push_back(index);
        }
    }

private:
    // Not owned: the vector belongs to the test and must outlive the dialog, which the runner
    // holds until its modal run ends.
    std::vector<int>* languages_;
};

// Builds the window with no keyboard at all, so these tests cover the window and its dialog runner
// without any device traffic; each test calls create() itself.
class MainWindowAccess : public ::testing::Test {
protected:
    void SetUp() override {
        // Skin load failures go to a handler that does nothing, so the tests run even where
        // pictures cannot be loaded; TearDown puts back the empty default.
        CBaseDialog::setSkinFailureHandler([](const std::string&) {});
    }
    // The window is destroyed while the quiet skin handler is still set, then the handler is
    // cleared and the language reset to English, because the language choice outlives one window
    // and later tests compare English names.
    void TearDown() override {
        window_.reset();
        CBaseDialog::setSkinFailureHandler({});
        overrideLanguage(kLanguageEnglish);
    }
    void create() {
        MainWindowSetup setup;
        setup.paths = buildPathTable(buildDataFolder(), "/usr/bin/quillmar");
        setup.namedEvents = false;
        setup.sessionWatch = false;
        // A null keyboard pointer: the controller has no device to talk to.
        window_ = testing::makeTestMainWindow(state_, nullptr, std::move(setup));
        window_->setEndHandler([this] { ++ends_; });
        ASSERT_TRUE(window_->OnInitDialog());
        QApplication::processEvents();  // INIT hides the window; Open shows it
        // With no keyboard nothing reports a connection, so the count is set to 1 by hand before
        // Open.
        state_.connectionReported = 1;
        window_->onCommand(kCommandOpen);
    }
    // Depth-first search for the action whose data holds `command`; an action with a submenu is
    // searched into but never matched itself, and nullptr means no action anywhere carries the
    // command.
    QAction* menuAction(QMenu& menu, int command) {
        for (QAction* action : menu.actions()) {
            if (action->menu() != nullptr) {
                if (QAction* inner = menuAction(*action->menu(), command)) {
                    return inner;
                }
            } else if (action->data().toInt() == command) {
                return action;
            }
        }
        return nullptr;
    }

    AppState state_;
    std::unique_ptr<CQuillmarDlg> window_;
    int ends_ = 0;
};

// Only visible buttons, line edits and combo boxes must have names; hidden ones are not counted.
// The ids below check that keys are named after their key and the report rate buttons after their
// rate.
TEST_F(MainWindowAccess, EveryVisibleControlHasANameAndKeysAreNamedByTheirKey) {
    create();
    int controls = 0;
    for (const auto& [id, widget] : window_->controls()) {
        const bool control = qobject_cast<QAbstractButton*>(widget) != nullptr ||
                             qobject_cast<QLineEdit*>(widget) != nullptr ||
                             qobject_cast<QComboBox*>(widget) != nullptr;
        if (control && widget->isVisible()) {
            ++controls;
            EXPECT_FALSE(widget->accessibleName().trimmed().isEmpty()) << id;
        }
    }
    // More than 140 named controls shows the key buttons were counted, not only the few window
    // buttons.
    EXPECT_GT(controls, 140);
    EXPECT_EQ(NAME_OF(1069), QStringLiteral("Caps Lock"));
    EXPECT_EQ(NAME_OF(1000), QStringLiteral("G1"));
    EXPECT_EQ(NAME_OF(kFnKeyId), QStringLiteral("Fn"));
    EXPECT_EQ(NAME_OF(kIdProfile2), QStringLiteral("Profile 2"));
    EXPECT_EQ(NAME_OF(kIdApply), QStringLiteral("Apply"));
    EXPECT_EQ(NAME_OF(kIdReport4), QStringLiteral("1000 Hz"));
    EXPECT_EQ(NAME_OF(kIdReport3), QStringLiteral("500 Hz"));
}

// The profile manager gets a prepared dialog; a zero-delay timer fires inside its modal run,
// switches the language there, then rejects the dialog so onCommand(kIdProfiles) returns.
TEST_F(MainWindowAccess, TheLanguageOfButtonMenuIsStoredAndAppliedAtOnce) {
    create();
    QMenu& menu = window_->buttonMenu();
    QAction* chinese = menuAction(menu, kCommandLanguageChinese);
    QAction* english = menuAction(menu, kCommandLanguageEnglish);
    ASSERT_NE(chinese, nullptr);
    ASSERT_NE(english, nullptr);
    EXPECT_TRUE(english->isChecked());
    EXPECT_EQ(chinese->text(), QString::fromUtf8("中文"));
    EXPECT_EQ(menuAction(menu, kCommandExport)->text().toStdString(), "&Back up to file...");

    std::vector<int> told;
    auto dialog = std::make_unique<FakeDialog>(&told);
    // Kept raw because the factory moves ownership into the runner; the pointer is valid only
    // while the dialog runs.
    FakeDialog* open = dialog.get();
    // The second factory slot serves kIdProfiles here; the lambda moves its one dialog out, so a
    // second call would get an empty pointer.
    window_->setDialogFactories(
        {{}, [&](QWidget*) -> std::unique_ptr<QDialog> { return std::move(dialog); }, {}});
    // While the profile manager is open the language changes: it is told too.
    QTimer::singleShot(0, [&] {
        window_->onCommand(kCommandLanguageChinese);
        open->reject();
    });
    window_->onCommand(kIdProfiles);

    // The choice is both in effect and stored under dwLanguageId in the user registry.
    EXPECT_EQ(languageId(), kLanguageChinese);
    EXPECT_EQ(UserRegistryKey::openDefault().readDword("dwLanguageId"), kLanguageChinese);
    EXPECT_EQ(NAME_OF(kIdProfile2), QString::fromUtf8("情景模式2"));
    EXPECT_EQ(FIND_CONTROL(CPngButton, *window_, kIdProfile2)->text(),
              QString::fromUtf8("情景模式2"));
    // Key names are not translated: G1 reads the same in Chinese.
    EXPECT_EQ(NAME_OF(1000), QStringLiteral("G1"));
    EXPECT_EQ(told, (std::vector<int>{0}));
    EXPECT_TRUE(menuAction(window_->buttonMenu(), kCommandLanguageChinese)->isChecked());

    // Switching back renames the controls again without reopening the window.
    window_->onCommand(kCommandLanguageEnglish);
    EXPECT_EQ(NAME_OF(kIdProfile2), QStringLiteral("Profile 2"));
    EXPECT_EQ(FIND_CONTROL(CPngButton, *window_, kIdProfiles)->text().toStdString(),
              "<Default profile>");
}

// Checks only the control right after each one, covering the profile buttons and two places in the
// key rows.
TEST_F(MainWindowAccess, FocusMovesThroughTheProfilesThenTheKeysInReadingOrder) {
    create();
    FIND_CONTROL(QWidget, *window_, kIdProfile1)->setFocus();
    EXPECT_EQ(FIND_CONTROL(QWidget, *window_, kIdProfile1)->nextInFocusChain(),
              FIND_CONTROL(QWidget, *window_, kIdProfile2));
    EXPECT_EQ(FIND_CONTROL(QWidget, *window_, 1022)->nextInFocusChain(),
              FIND_CONTROL(QWidget, *window_, 1010));  // Esc, F1
    EXPECT_EQ(FIND_CONTROL(QWidget, *window_, 1044)->nextInFocusChain(),
              FIND_CONTROL(QWidget, *window_, 1045));  // Q, W
}

// The first factory slot serves a key button click; the timer reads the open count from inside the
// modal run, then simulates the keyboard going away, which cancels the dialog and lets onCommand
// return.
TEST_F(MainWindowAccess, DialogsRunWithAnOpenCounterAndAreCancelledWhenTheKeyboardGoes) {
    create();
    std::vector<KeyAssignmentRequest> requests;
    int openWhileRunning = -1;
    window_->setDialogFactories(
        {[&](const KeyAssignmentRequest& request, QWidget*) -> std::unique_ptr<QDialog> {
             requests.push_back(request);
             return std::make_unique<FakeDialog>();
         },
         {},
         {}});
    QTimer::singleShot(0, [&] {
        openWhileRunning = window_->dialogs().openCount(kKeyAssignmentDialog);
        window_->keyboardDetached();
    });
    window_->onCommand(1044);  // returns once the detach cancelled the dialog
    EXPECT_EQ(openWhileRunning, 1);
    EXPECT_EQ(window_->dialogs().openCount(), 0);
    ASSERT_EQ(requests.size(), 1U);
    // 0x10 is the key index the flows tests use for Q, and 1044 is the Q button's id.
    EXPECT_EQ(requests[0], (KeyAssignmentRequest{0x10, 0, 1044, false}));
    // The detach also hides the main window.
    EXPECT_FALSE(window_->isVisible());

    // Without a factory a click shows nothing; the firmware command the same.
    window_->setDialogFactories({});
    window_->onCommand(1044);
    window_->onCommand(kCommandFirmwareUpdate);
    EXPECT_EQ(window_->dialogs().openCount(), 0);
}

// Shutdown is requested from inside the firmware dialog's modal run: the dialog is cancelled, the
// end handler runs once, and the runner refuses any later dialog.
TEST_F(MainWindowAccess, ShutdownCancelsOpenDialogsAndNoneOpensAfterwards) {
    create();
    int runs = 0;
    window_->setDialogFactories({{}, {}, [&](QWidget*) -> std::unique_ptr<QDialog> {
                                     ++runs;
                                     return std::make_unique<FakeDialog>();
                                 }});
    QTimer::singleShot(0, [&] { window_->shutdown(); });
    window_->onCommand(kCommandFirmwareUpdate);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ends_, 1);
    EXPECT_EQ(window_->dialogs().openCount(), 0);
    FakeDialog late;
    // A run after shutdown returns Rejected at once; with no timer queued, a real modal run would
    // block here.
    EXPECT_EQ(window_->dialogs().run(kFirmwareUpdateDialog, late), QDialog::Rejected);
}

// The sheet cache is keyed by dialog class: the loader runs only on a miss and the stored set is
// returned by reference afterwards, so two classes give two loads.
TEST_F(MainWindowAccess, SheetsAreLoadedOncePerDialogClass) {
    create();
    DialogRunner& runner = window_->dialogs();
    int loads = 0;
    auto load = [&] {
        ++loads;
        return SheetSet{std::make_shared<const QPixmap>(4, 4)};
    };
    const SheetSet& first = runner.sheets("Composite", load);
    const SheetSet& again = runner.sheets("Composite", load);
    runner.sheets("Profile", load);
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(loads, 2);
}

// A job held by the test keeps the worker busy; the checks right after submit take no wait, so the
// busy state is shown by the time submit returns.
TEST_F(MainWindowAccess, TheBusyIndicatorAndApplyFollowTheWorker) {
    create();
    EXPECT_FALSE(FIND_CONTROL(QWidget, *window_, kIdBusy)->isVisible());
    EXPECT_FALSE(FIND_CONTROL(QWidget, *window_, kIdApply)->isEnabled());
    window_->setSettingsDirty(true);
    EXPECT_TRUE(FIND_CONTROL(QWidget, *window_, kIdApply)->isEnabled());
    std::atomic<bool> release{false};
    window_->controller().worker().submit("held", [&](std::stop_token stop) {
        // The job ends when the test releases it or a stop is requested, so a stop asked before
        // release does not leave it spinning.
        while (!release && !stop.stop_requested()) {
            std::this_thread::yield();
        }
        return 0;
    });
    EXPECT_TRUE(FIND_CONTROL(QWidget, *window_, kIdBusy)->isVisible());
    EXPECT_FALSE(FIND_CONTROL(QWidget, *window_, kIdApply)->isEnabled());
    EXPECT_FALSE(FIND_CONTROL(QWidget, *window_, kIdProfile1)->isEnabled());
    // The busy timer runs while the job is held and is stopped once it ends.
    EXPECT_TRUE(window_->timerActive(kTimerBusy));
    release = true;
    // Waits with the default timeout for the indicator to go once the job returns; Apply, dirty
    // since setSettingsDirty, and the profile buttons come back with it.
    EXPECT_TRUE(
        waitUntil([this] { return !FIND_CONTROL(QWidget, *window_, kIdBusy)->isVisible(); }));
    EXPECT_TRUE(FIND_CONTROL(QWidget, *window_, kIdApply)->isEnabled());
    EXPECT_TRUE(FIND_CONTROL(QWidget, *window_, kIdProfile1)->isEnabled());
    EXPECT_FALSE(window_->timerActive(kTimerBusy));
}

}  // namespace
}  // namespace quillmar
