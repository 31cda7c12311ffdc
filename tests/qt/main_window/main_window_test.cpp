// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window as far as start-up needs it: the skinned window with every key button from
// "Skins/Main.ini", hidden start, Open, Cancel, the custom messages and shutdown.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <thread>

#include "config/language.h"
#include "desktop/lighting_panel/lighting_panel_ids.h"
#include "desktop/main_window/key_map.h"
#include "qt/kit/qt_ui_thread.h"
#include "qt/kit/single_instance.h"
#include "qt/kit/skin_rect.h"
#include "qt/kit/tray_icon.h"
#include "qt/main_window/main_dialog_resource.h"
#include "qt/main_window/quillmar_dlg.h"
#include "sim/simulated_keyboard.h"
#include "tests/qt/support/test_main_window.h"
#include "tests/qt/support/ui_test_support.h"

namespace quillmar {
namespace {

using testing::buildDataFolder;
using testing::waitUntil;

// The main window's picture buttons by id; a wrong id fails the test with the id's name.
#define BUTTON(id) FIND_CONTROL(CPngButton, *window_, id)

// Each test builds its own window through create() and shares the AppState, the end-handler count
// and, for tests with a device, a simulated keyboard. Members are destroyed in reverse order of
// declaration, so window_ goes before keyboard_ even when a test does not reset it. TearDown
// resets it earlier still.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // For the length of each test, skin failures go to a handler that ignores the message;
        // TearDown puts an empty handler back.
        CBaseDialog::setSkinFailureHandler([](const std::string&) {});
    }
    void TearDown() override {
        // The window is destroyed while the quiet handler is still installed, so anything reported
        // during destruction still goes to that handler.
        window_.reset();
        CBaseDialog::setSkinFailureHandler({});
        // A box the window does not own can outlive it, so any box left open is closed here. This
        // keeps the next test's messageBoxes() count starting at zero.
        closeMessageBoxes();
    }

    // With no backend, tests decide the connection by setting state_.connectionReported
    // themselves; with the simulated keyboard, the window reports it. Named events and the session
    // watch are switched off, and the paths point at the built data folder.
    void create(HidBackend* backend = nullptr) {
        MainWindowSetup setup;
        setup.paths = buildPathTable(buildDataFolder(), "/usr/bin/quillmar");
        setup.namedEvents = false;
        setup.sessionWatch = false;
        window_ = testing::makeTestMainWindow(state_, backend, std::move(setup));
        // Counts each call of the end handler, so tests can check that the program is ended
        // exactly once, or not at all.
        window_->setEndHandler([this] { ++ends_; });
        // A failed ASSERT here leaves only create(), not the calling test, which then carries on
        // with a window whose initialisation failed.
        ASSERT_TRUE(window_->OnInitDialog());
        // Handles events queued during initialisation before the test starts checking.
        QApplication::processEvents();
    }
    // Counts only visible message boxes; a hidden box that still exists is not counted.
    static int messageBoxes() {
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(w) != nullptr && w->isVisible()) {
                ++count;
            }
        }
        return count;
    }
    // Closes every box, visible or not, then handles pending events so that whatever the closes
    // queue has run before the next count.
    static void closeMessageBoxes() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr) {
                box->close();
            }
        }
        QApplication::processEvents();
    }
    // The rectangles the layout tests expect are read straight from this skin file, so the
    // expectations follow the skin if it changes.
    std::filesystem::path mainSkin() const { return buildDataFolder() / "Skins" / "Main.ini"; }
    // The keyboard outlives the window: its device threads use it until the window is gone.
    sim::SimulatedKeyboard& makeKeyboard() {
        // Assigning destroys any earlier keyboard. Tests call this before create() so the same
        // object can be passed in as the backend.
        keyboard_ = std::make_unique<sim::SimulatedKeyboard>();
        return *keyboard_;
    }

    // Tests set connectionReported and autoOpenDone here before acting, and poll
    // connectionReported while the device threads run.
    AppState state_;
    std::unique_ptr<sim::SimulatedKeyboard> keyboard_;
    std::unique_ptr<CQuillmarDlg> window_;
    // Raised by the end handler installed in create(); CloseAndExitEndTheProgram sets it back to
    // zero between passes.
    int ends_ = 0;
};

// Each key's geometry must equal its BUTTONINFO rectangle, and its sheet offset must equal that
// same rectangle's top-left corner.
TEST_F(MainWindow, EveryKeyButtonIsLaidOutFromTheSkin) {
    create();
    for (const KeyButtonEntry& entry : mainKeyTable()) {
        CPngButton* key = BUTTON(entry.controlId);
        ASSERT_NE(key, nullptr) << entry.controlId;
        const SkinRect r = readSkinRect(mainSkin(), "BUTTONINFO", keySkinKey(entry.code));
        // The width check streams the skin key name, so an entry the skin lacks or leaves narrow
        // is reported by that name rather than by control id.
        EXPECT_GT(r.w, 1) << keySkinKey(entry.code);
        EXPECT_EQ(key->geometry(), QRect(r.x, r.y, r.w, r.h)) << entry.controlId;
        EXPECT_EQ(key->sheetOffset(), QPoint(r.x, r.y));
    }
    // Skin names number the G keys from 1 while gKeyIds starts at 0, hence n - 1; G1 is element 0.
    for (int n = 1; n <= 9; ++n) {
        CPngButton* g = BUTTON(gKeyIds()[static_cast<std::size_t>(n - 1)]);
        const SkinRect r = readSkinRect(mainSkin(), "BUTTONINFO", gKeySkinKey(n));
        EXPECT_EQ(g->geometry(), QRect(r.x, r.y, r.w, r.h));
        EXPECT_TRUE(g->isEnabled());
    }
    const SkinRect fn = readSkinRect(mainSkin(), "BUTTONINFO", "KEY_FN");
    EXPECT_EQ(BUTTON(kFnKeyId)->geometry(), QRect(fn.x, fn.y, fn.w, fn.h));
    // The count adds the key table, the nine G keys, Fn and six more buttons, 121 in all. Those
    // six are counted here but not laid out by this test.
    EXPECT_EQ(window_->keyButtons().size(), 105U + 9U + 1U + 6U);
}

// Every unordered pair is tested once because j starts past i. With 121 buttons that is 121 × 120
// / 2 = 7260 comparisons, and a failure names both buttons.
TEST_F(MainWindow, KeyButtonsDoNotOverlap) {
    create();
    const auto& keys = window_->keyButtons();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        for (std::size_t j = i + 1; j < keys.size(); ++j) {
            EXPECT_FALSE(keys[i]->geometry().intersects(keys[j]->geometry()))
                << keys[i]->objectName().toStdString() << " "
                << keys[j]->objectName().toStdString();
        }
    }
}

// Each listed id must resolve to a control wider than 1 pixel that lies wholly inside the window's
// rectangle; the id is streamed so a failure names the control.
TEST_F(MainWindow, WindowControlsHaveTheirPlaces) {
    create();
    for (const int id :
         {1,    2,    1005, 1006, 1007, 1121, 1122, 1123, 1124, 1125, 1126, 1127, 1128, 1129, 1130,
          1131, 1135, 1136, 1137, 1138, 1139, 1147, 1168, 1169, 1170, 1174, 1219, 1220, 1221}) {
        QWidget* control = window_->control(id);
        ASSERT_NE(control, nullptr) << id;
        EXPECT_GT(control->width(), 1) << id;
        EXPECT_TRUE(window_->rect().contains(control->geometry())) << id;
    }
    EXPECT_FALSE(BUTTON(kIdApply)->isEnabled());  // nothing to apply yet
    EXPECT_FALSE(BUTTON(kIdFlip0)->isEnabled());
    EXPECT_FALSE(BUTTON(kIdVersion)->isEnabled());
}

// The size is checked while the window is still hidden. The second visibility check shows that
// finishing initialisation does not show the window.
TEST_F(MainWindow, StartsHiddenAndTakesTheBackgroundsSize) {
    create();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(window_->size(), QSize(1084, 660));
    EXPECT_TRUE(waitUntil([this] { return window_->initialised(); }));
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(MainWindow, PicturesAreDecodedWhenAPaintNeedsThemAndFreedWhenTheWindowHides) {
    create();
    EXPECT_TRUE(waitUntil([this] { return window_->initialised(); }));
    // A hidden start decodes no picture but the shape.
    EXPECT_EQ(window_->sheets().decodes(), 0u);
    EXPECT_FALSE(window_->backgroundDecoded());
    EXPECT_EQ(window_->sheetB(0), window_->sheetA(0)) << "set B shares set A's surfaces";

    // Marking the keyboard connected makes open() show the window; with 0, the tests further down
    // get the no-device prompt instead.
    state_.connectionReported = 1;
    window_->open();
    ASSERT_TRUE(window_->isVisible());
    // grab() forces a paint, which is the event these checks expect the decoding to follow.
    window_->grab();
    // The first paint: the background, the normal looks and the disabled ones (Apply, the
    // layer indicator); no pressed look, no key marks, no arrows.
    EXPECT_TRUE(window_->backgroundDecoded());
    EXPECT_TRUE(window_->sheets().loaded(window_->sheetA(0)));
    EXPECT_TRUE(window_->sheets().loaded(window_->sheetA(3)));
    // Sheets 0 and 3 are loaded after one paint while sheet 2 is not, so a sheet is decoded only
    // when something drawn uses it.
    EXPECT_FALSE(window_->sheets().loaded(window_->sheetA(2)));
    EXPECT_FALSE(window_->sheets().loaded(window_->markSheet(false)));
    EXPECT_FALSE(window_->sheets().loaded(window_->markSheet(true)));

    // Cancel hides the window and releases every decoded sheet and the background, leaving
    // loadedCount at zero.
    window_->onCommand(IDCANCEL_CONTROL);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(window_->sheets().loadedCount(), 0u);
    EXPECT_FALSE(window_->backgroundDecoded());

    // Opened again, it paints as before.
    window_->open();
    // After the release, a new paint must decode sheet 0 again and still yield an image.
    const QImage shown = window_->grab().toImage();
    EXPECT_TRUE(window_->sheets().loaded(window_->sheetA(0)));
    EXPECT_FALSE(shown.isNull());
}

TEST_F(MainWindow, OpenShowsTheWindowWhenTheKeyboardIsConnected) {
    create();
    state_.connectionReported = 1;
    window_->open();
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(messageBoxes(), 0);
}

TEST_F(MainWindow, OpenWithoutKeyboardShowsTheNoDevicePrompt) {
    create();
    state_.connectionReported = 0;
    // With connectionReported at 0, the Open command leaves the window hidden and shows exactly
    // one box.
    window_->onCommand(kCommandOpen);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(messageBoxes(), 1);
}

TEST_F(MainWindow, ASecondOpenWithoutKeyboardRaisesTheNoticeInsteadOfStackingAnother) {
    create();
    state_.connectionReported = 0;
    // Three starts without a keyboard (a second start sends Open): one notice.
    for (int i = 0; i < 3; ++i) {
        window_->onCommand(kCommandOpen);
        // Events are handled after each Open so that a queued raise or a second box is seen by the
        // count.
        QApplication::processEvents();
    }
    // Three Opens give one box: each repeat brings up the existing notice.
    EXPECT_EQ(messageBoxes(), 1);
    // Closed, the next Open shows it again.
    closeMessageBoxes();
    EXPECT_EQ(messageBoxes(), 0);
    window_->onCommand(kCommandOpen);
    EXPECT_EQ(messageBoxes(), 1);
    // A message of another cause has its own box.
    window_->messagePosted("another message");
    // The same text posted twice makes one box, not two, so the count is the no-device notice plus
    // one.
    window_->messagePosted("another message");
    EXPECT_EQ(messageBoxes(), 2);
}

TEST_F(MainWindow, HelpWithoutABrowserSaysWhereThePageIsOnce) {
    create();
    std::vector<QUrl> asked;
    // The opener returns false, acting as if no browser took the page; every request is recorded
    // so the URL can be checked.
    window_->setPageOpener([&asked](const QUrl& url) {
        asked.push_back(url);
        return false;
    });
    window_->openHelp();
    window_->openHelp();
    // Both calls reach the opener, but only one box is counted after them.
    ASSERT_EQ(asked.size(), 2U);
    EXPECT_TRUE(asked[0].toLocalFile().endsWith(QStringLiteral("Help/index.html")))
        << asked[0].toString().toStdString();
    ASSERT_EQ(messageBoxes(), 1);
    // Finds the first visible box, or null when none is shown.
    const auto* box = [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* b = qobject_cast<QMessageBox*>(w); b != nullptr && b->isVisible()) {
                return b;
            }
        }
        return static_cast<QMessageBox*>(nullptr);
    }();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("The help page could not be opened")))
        << box->text().toStdString();
    // The message ends with the same local path the opener was given.
    EXPECT_TRUE(box->text().endsWith(asked[0].toLocalFile())) << box->text().toStdString();
    closeMessageBoxes();

    // In Chinese the Chinese page is asked for.
    window_->changeLanguage(0);
    // This opener reports success, so no notice should follow.
    window_->setPageOpener([&asked](const QUrl& url) {
        asked.push_back(url);
        return true;
    });
    // The window's language index (0) and the language override are both switched for this one
    // call, and both are put back right after it.
    overrideLanguage(kLanguageChinese);
    window_->openHelp();
    overrideLanguage(std::nullopt);
    window_->changeLanguage(1);
    // The third request, asked.back(), must be the Chinese page.
    EXPECT_TRUE(asked.back().toLocalFile().endsWith(QStringLiteral("Help/index_zh_CN.html")))
        << asked.back().toString().toStdString();
    EXPECT_EQ(messageBoxes(), 0);
}

TEST_F(MainWindow, ALanguageSwitchRelabelsTheTitleHelpAndQtsOwnButtons) {
    create();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Quillmar - Tarnel TK7400QX"));
    EXPECT_EQ(BUTTON(kIdHelp)->tooltipText(), QStringLiteral("Help"));
    // This box exists before the switch, so it checks that open boxes are relabelled, not only new
    // ones.
    QMessageBox question(QMessageBox::Question, QString(), QStringLiteral("?"),
                         QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(question.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));

    window_->changeLanguage(0);
    // Events are handled before reading, so any change notice queued by the switch reaches the
    // widgets.
    QApplication::processEvents();
    EXPECT_EQ(window_->windowTitle(), QString::fromUtf8("Quillmar - Tarnel TK7400QX 键盘设置"));
    EXPECT_EQ(BUTTON(kIdHelp)->tooltipText(), QString::fromUtf8("帮助"));
    // The open question took the language too, and a new one is made in it.
    EXPECT_TRUE(question.button(QMessageBox::Yes)->text().contains(QString::fromUtf8("是")))
        << question.button(QMessageBox::Yes)->text().toStdString();
    // A box made after the switch must come up in Chinese from the start.
    QMessageBox later(QMessageBox::Question, QString(), QStringLiteral("?"),
                      QMessageBox::Ok | QMessageBox::Cancel);
    // contains is used for the Chinese texts, so marks added around the word do not fail the
    // check.
    EXPECT_TRUE(later.button(QMessageBox::Cancel)->text().contains(QString::fromUtf8("取消")))
        << later.button(QMessageBox::Cancel)->text().toStdString();

    // Switching back to index 1 must restore English on the title and on both boxes.
    window_->changeLanguage(1);
    QApplication::processEvents();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Quillmar - Tarnel TK7400QX"));
    EXPECT_EQ(question.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
    EXPECT_EQ(later.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
}

TEST_F(MainWindow, CancelHidesAndEnterAndEscapeDoNothing) {
    create();
    state_.connectionReported = 1;
    window_->onCommand(kCommandOpen);
    // Escape and Return go to the window itself and must leave it visible.
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    QTest::keyClick(window_.get(), Qt::Key_Return);
    EXPECT_TRUE(window_->isVisible());
    // The real Cancel button, clicked with the mouse, hides the window; ends_ stays 0 because
    // hiding does not end the program.
    QTest::mouseClick(BUTTON(IDCANCEL_CONTROL), Qt::LeftButton);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(ends_, 0);
}

TEST_F(MainWindow, DetachedHidesTheWindowAndClosesTheAboutBox) {
    create();
    state_.connectionReported = 1;
    window_->onCommand(kCommandOpen);
    window_->onCommand(kCommandAbout);
    ASSERT_NE(window_->aboutBox(), nullptr);
    // Detaching closes both the window and the about box; the null pointer shows the window no
    // longer holds the box.
    window_->keyboardDetached();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(window_->aboutBox(), nullptr);
}

TEST_F(MainWindow, TheAboutBoxShowsTheVersionTheProgramWasBuiltAs) {
    create();
    window_->onCommand(kCommandAbout);
    ASSERT_NE(window_->aboutBox(), nullptr);
    auto* version = window_->aboutBox()->findChild<QLabel*>(QStringLiteral("about_version"));
    ASSERT_NE(version, nullptr);
    // isVisibleTo tests visibility relative to the box, so the check holds even if the box itself
    // is not on screen.
    EXPECT_TRUE(version->isVisibleTo(window_->aboutBox()));
    // QUILLMAR_VERSION must be a string literal, because it is joined to "Quillmar " at compile
    // time. The label must therefore show the version this test was built with.
    EXPECT_EQ(version->text(), QStringLiteral("Quillmar " QUILLMAR_VERSION));
}

TEST_F(MainWindow, KillRunsTheShutdownOnce) {
    create();
    // One shutdown ends the program, clears the tray icon to 0 and stops timer 1052.
    window_->shutdown();
    EXPECT_TRUE(window_->isShutDown());
    EXPECT_EQ(ends_, 1);
    EXPECT_EQ(window_->currentTrayIcon(), 0);
    EXPECT_FALSE(window_->timerActive(1052));
    // A Close after shutdown must not run the end handler a second time.
    window_->onCommand(kIdClose);
    EXPECT_EQ(ends_, 1);
}

TEST_F(MainWindow, CloseAndExitEndTheProgram) {
    // The cast gives all three elements one type, which the braced list needs to deduce a
    // std::initializer_list. Each pass builds a fresh window, and assigning window_ in create()
    // destroys the previous one.
    for (const int command : {static_cast<int>(kIdClose), kCommandTrayExit, kCommandExit}) {
        create();
        state_.connectionReported = 1;
        window_->onCommand(kCommandOpen);
        // Reset after Open so only the command under test is counted.
        ends_ = 0;
        window_->onCommand(command);
        EXPECT_FALSE(window_->isVisible()) << command;
        EXPECT_EQ(ends_, 1) << command;
    }
}

TEST_F(MainWindow, TheLanguageChosenSetsTheTexts) {
    create();
    // These are the English texts in force before any language switch.
    EXPECT_EQ(BUTTON(kIdProfile1)->text(), QStringLiteral("Profile 1"));
    EXPECT_EQ(BUTTON(kIdApply)->text(), QStringLiteral("Apply"));
    EXPECT_EQ(BUTTON(IDOK_CONTROL)->text(), QStringLiteral("OK"));
    EXPECT_EQ(FIND_CONTROL(QLabel, *window_, lighting_id::kLightingLabel)->text(),
              QStringLiteral("Edit lighting"));
    EXPECT_EQ(FIND_CONTROL(QLabel, *window_, lighting_id::kRgbLabel)->text(),
              QStringLiteral("RGB"));
    EXPECT_EQ(BUTTON(kIdClose)->tooltipText(), QStringLiteral("Exit Quillmar"));
    EXPECT_TRUE(BUTTON(kIdProfile1)->textOn());
    EXPECT_EQ(BUTTON(kIdProfile1)->textFormat(), 37U);
    // The "TEXT" lookups take the index chosen: 0 is Simplified Chinese.
    window_->changeLanguage(0);
    // Only a change away from the English text and a non-empty result are checked, not the Chinese
    // wording.
    EXPECT_NE(BUTTON(kIdProfile1)->text(), QStringLiteral("Profile 1"));
    EXPECT_FALSE(BUTTON(kIdProfile1)->text().isEmpty());
}

TEST_F(MainWindow, TrayMenuHasThreeItemsInTheLanguageWithOpenBold) {
    create();
    // The tray's popup menu is read directly, without being shown.
    QMenu& menu = window_->tray().popupMenu();
    const auto actions = menu.actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("&Open"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("&About"));
    EXPECT_EQ(actions[2]->text(), QStringLiteral("E&xit"));
    // The Open item carries as data the same command id that onCommand is given elsewhere in these
    // tests.
    EXPECT_EQ(actions[0]->data().toInt(), kCommandOpen);
    EXPECT_TRUE(actions[0]->font().bold());
    EXPECT_FALSE(actions[1]->font().bold());
    EXPECT_FALSE(actions[2]->font().bold());
}

TEST_F(MainWindow, TrayDoubleClickOpensAndExitEnds) {
    create();
    state_.connectionReported = 1;
    // With the keyboard marked connected, a double click opens the window just as Open does.
    window_->tray().doubleClicked();
    EXPECT_TRUE(window_->isVisible());
    // Action 2 is Exit; triggering it must end the program once.
    window_->tray().popupMenu().actions()[2]->trigger();
    EXPECT_EQ(ends_, 1);
}

TEST_F(MainWindow, ThePreviewTimerRestsWhileTheLightingIsOff) {
    create();
    // Events are handled first, so a timer started by a queued step would be seen.
    QApplication::processEvents();
    EXPECT_FALSE(window_->timerActive(kTimerPreview));
}

// The window thread as the session's threads reach it (QtUiThread): work run while the caller
// waits runs on the window thread; a caller asked to stop gives up, and the work then never runs.
TEST_F(MainWindow, WorkRunAndWaitedForRunsOnTheWindowThread) {
    create();
    state_.connectionReported = 1;
    QtUiThread ui(*window_);
    // These are atomics because the sender thread writes them and the test thread reads them.
    std::atomic<bool> returned{false};
    std::atomic<bool> result{false};
    // Taken on the test thread, which is the thread the window lives on.
    const auto windowThread = std::this_thread::get_id();
    std::atomic<bool> onWindowThread{false};
    // The jthread is asked to stop and is joined when the test body ends, before TearDown destroys
    // the window the work touches.
    std::jthread sender([&](std::stop_token stop) {
        // runAndWait blocks the sender until the work has run on the window thread; true means the
        // work ran.
        result = ui.runAndWait(
            [&] {
                onWindowThread = std::this_thread::get_id() == windowThread;
                window_->open();
            },
            stop);
        returned = true;
    });
    // While the sender blocks, the test thread waits here, and the queued work has to run on it
    // during this wait.
    EXPECT_TRUE(waitUntil([&] { return returned.load(); }));
    EXPECT_TRUE(result.load());
    EXPECT_TRUE(onWindowThread.load());
    EXPECT_TRUE(window_->isVisible());
}

TEST_F(MainWindow, AWaitGivesUpWhenTheThreadIsAskedToStop) {
    create();
    QtUiThread ui(*window_);
    // Delivers every event already posted, so the first MetaCall the watch below sees is the
    // waited-for work.
    QCoreApplication::sendPostedEvents();  // nothing but the waited-for work is queued from here on
    // Starts true, so a false afterwards can only come from runAndWait.
    std::atomic<bool> result{true};
    std::jthread sender([&](std::stop_token stop) {
        result = ui.runAndWait([this] { window_->shutdown(); }, stop);
    });
    // The work reaches the window thread as a queued call. The moment it arrives, and before it
    // runs, the sender is asked to stop and ends; the call must then do nothing.
    bool arrived = false;
    // The callback runs on the window thread when the queued call arrives and before it is
    // handled. Joining there means the sender has already returned by the time the call runs.
    testing::EventWatch watch(*window_, QEvent::MetaCall, [&] {
        if (!arrived) {
            arrived = true;
            sender.request_stop();
            sender.join();
        }
    });
    EXPECT_TRUE(waitUntil([&] { return arrived; }));
    // A wait that was given up returns false.
    EXPECT_FALSE(result.load());
    // Anything still queued is now delivered, and the abandoned call must still do nothing.
    QApplication::processEvents();
    EXPECT_FALSE(window_->isShutDown());  // the abandoned work is not done late
    EXPECT_EQ(ends_, 0);
}

TEST_F(MainWindow, TrayIconFollowsTheDeviceThreads) {
    create();
    // The change is raised from a thread other than the window's; the wait polls until the tray
    // shows it, and the jthread joins when the test ends.
    std::jthread deviceThread(
        [this] { window_->session().deviceEvents().trayIconChanged(kIconConnected); });
    EXPECT_TRUE(waitUntil([this] { return window_->currentTrayIcon() == kIconConnected; }));
}

TEST_F(MainWindow, TrayTooltipCommandSetsTheTooltipAgainInTheCurrentLanguage) {
    create();
    // ASSERT, because the tooltip checks that follow need an icon that was added.
    ASSERT_TRUE(window_->tray().added());  // waiting for a notification area, tooltip and all
    EXPECT_EQ(window_->tray().tooltip(), QStringLiteral("Tarnel TK7400QX keyboard"));
    // Only the command reads the text again: after a change of language it shows the new one.
    overrideLanguage(kLanguageChinese);
    // The override alone leaves the stored tooltip as it was.
    EXPECT_EQ(window_->tray().tooltip(), QStringLiteral("Tarnel TK7400QX keyboard"));
    window_->onCommand(kCommandTrayTooltip);
    overrideLanguage(std::nullopt);
    // The expected text is written as UTF-8 bytes.
    const QString chinese = QString::fromUtf8("Tarnel TK7400QX \xE9\x94\xAE\xE7\x9B\x98");
    EXPECT_EQ(window_->tray().tooltip(), chinese);
    // The command updates both the tray's own copy and the system icon's tooltip.
    EXPECT_EQ(window_->tray().systemIcon()->toolTip(), chinese);
    EXPECT_FALSE(window_->isShutDown());
}

TEST_F(MainWindow, OpensByItselfWhenTheSimulatedKeyboardIsFoundAndShutsDownCleanly) {
    // Made before create() so it can be passed as the backend and outlives the window.
    sim::SimulatedKeyboard& keyboard = makeKeyboard();
    create(&keyboard);
    // Allows up to 20000 ms for the device to be found and the window to open with no command from
    // the test.
    EXPECT_TRUE(waitUntil([this] { return window_->isVisible(); }, 20000));
    EXPECT_EQ(state_.connectionReported.load(), 1);
    EXPECT_TRUE(waitUntil([this] { return window_->currentTrayIcon() == kIconConnected; }));
    window_->onCommand(kIdClose);
    EXPECT_EQ(ends_, 1);
    // Reset in the test body while the keyboard is still alive, so the window's device threads end
    // before the keyboard does.
    window_.reset();
}

TEST_F(MainWindow, TheConnectReadsTheKeyboardIntoTheCacheFileAndTheSettingsImage) {
    sim::SimulatedKeyboard& keyboard = makeKeyboard();
    // A copy of the memory is edited and written back with setMemory, so the change is in place
    // before create() connects.
    sim::FirmwareMemory memory = keyboard.memory();
    // Per the comment, position 9 of profile 1 is the three bytes starting at 512 + 3 × 9 = 539,
    // that is 539 to 541, all cleared here.
    memory.keyTables[512 + 3 * 9] = 0;  // profile 1: the key at position 9 (`) does nothing
    memory.keyTables[512 + 3 * 9 + 1] = 0;
    memory.keyTables[512 + 3 * 9 + 2] = 0;
    keyboard.setMemory(memory);
    // As the next test shows, autoOpenDone keeps the window from opening by itself, so this check
    // runs with the window hidden.
    state_.autoOpenDone = true;
    create(&keyboard);
    ASSERT_NE(window_->profileStore(), nullptr);
    const auto cache = window_->profileStore()->cachePath();
    // The waits run in order: the cache file written, the connection reported, then the worker
    // idle, since the image is taken only when the refresh job ends.
    EXPECT_TRUE(waitUntil([&] { return std::filesystem::exists(cache); }, 20000));
    EXPECT_TRUE(waitUntil([this] { return state_.connectionReported.load() == 1; }, 20000));
    // The refresh is a keyboard-worker job; the image is taken when it ends.
    EXPECT_TRUE(waitUntil([this] { return !window_->controller().worker().busy(); }, 20000));
    // The guard holds the image's mutex for the rest of the test, so this read cannot overlap a
    // write from another thread.
    std::lock_guard lock(window_->settingsImage().mutex());
    // The key whose bytes were cleared reads back as Disabled in profile 1 of the image.
    EXPECT_EQ(window_->settingsImage().content().record(1, 0x029).type, KeyFunctionType::Disabled);
    // An image filled from the keyboard does not count as unsaved edits.
    EXPECT_FALSE(window_->settingsDirty());
}

TEST_F(MainWindow, StaysHiddenWithStartWhenTheSimulatedKeyboardIsFound) {
    sim::SimulatedKeyboard& keyboard = makeKeyboard();
    state_.autoOpenDone = true;
    create(&keyboard);
    EXPECT_TRUE(waitUntil([this] { return state_.connectionReported.load() == 1; }, 20000));
    // Handles queued events, so a late automatic open would show up in the next check.
    QApplication::processEvents();
    EXPECT_FALSE(window_->isVisible());
    window_->onCommand(kCommandOpen);
    // An explicit Open still shows the window once the connection is known.
    EXPECT_TRUE(window_->isVisible());
}

}  // namespace
}  // namespace quillmar
