// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key-assignment dialog by control id, on its own: its pages and controls, macro-only mode,
// its place beside the clicked button, the key capture from real key events (native scan codes),
// Enter, Esc, Tab and shortcuts while capturing, F1, the on-screen keyboard button, Apply, OK and
// Cancel, the language, and the names a screen reader reads.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <memory>

#include "config/instance_ids.h"
#include "config/language.h"
#include "desktop/key_assignment/assignment_placement.h"
#include "desktop/key_assignment/composite_ids.h"
#include "device/keyboard_events.h"
#include "keys/key_names.h"
#include "keys/media_keys.h"
#include "keys/mouse_actions.h"
#include "qt/key_assignment/composite_dialog.h"
#include "qt/key_assignment/composite_screen_keyboard.h"
#include "store/settings_image.h"
#include "tests/qt/key_assignment/composite_dialog_fixture.h"

namespace quillmar {
namespace {

using namespace composite_test;
using testing::sendNativeKey;

// Every control of dialog 134 and which page shows it.
const std::vector<int> kSingleKeyPage{kIdKeyBox,          kIdKeyboardModeLabel, kIdMouseModeLabel,
                                      kIdKeyboardMode,    kIdMouseMode,         kIdMouseList,
                                      kIdSingleKeyPrompt, kIdKeyList,           kIdKeyListLabel,
                                      kIdCaptureNote,     kIdScreenKeyboard};
// The macro page has no Clear; kIdRecord is listed here because it stands in Clear's place.
const std::vector<int> kMacroPage{
    kIdMacroList,   kIdMacroAdd,     kIdMacroDelete,       kIdActionList, kIdRecord,
    kIdRowDelete,   kIdRowClear,     kIdRowToTop,          kIdRowUp,      kIdRowDown,
    kIdRowToBottom, kIdRecordDelays, kIdRecordDelaysLabel, kIdCycles,     kIdCyclesLabel,
    kIdMacroPrompt};
const std::vector<int> kMediaPage{kIdMediaPrompt, kIdMediaList};
const std::vector<int> kFunctionPage{kIdFunctionPrompt, kIdFunctionList};
// Shared controls that must be visible whichever page is shown.
const std::vector<int> kEveryPage{
    kIdPageSingleKey, kIdPageMacro,   kIdPageMedia,       kIdPageFunction,   kIdPagePanel,
    kIdTitle,         kIdCompositeOk, kIdCompositeCancel, kIdCompositeApply, kIdDialogPrompt};
// Clear is on every page but the macro page, where Record takes its place.
const std::vector<int> kClearPages{kIdPageSingleKey, kIdPageMedia, kIdPageFunction};

// One dialog visits each page in turn. For every page, a control from the four page lists must be
// visible only if its list is the page shown, and every shared control must always be visible. The
// single-key page comes last, so switching back to it from another page is checked too.
TEST_F(CompositeDialog, EachPageShowsItsControlsAndNoOthers) {
    Quillmar_DlgComposite& dialog = open(kKeyA, kButtonA);
    EXPECT_EQ(dialog.width(), 560);
    struct PageCase {
        int button;
        const std::vector<int>* shown;
    };
    // Lists are compared by pointer, so controls == page.shown picks out the one list that is
    // expected to be visible.
    const std::vector<const std::vector<int>*> pages{&kSingleKeyPage, &kMacroPage, &kMediaPage,
                                                     &kFunctionPage};
    for (const PageCase& page :
         {PageCase{kIdPageMacro, &kMacroPage}, PageCase{kIdPageMedia, &kMediaPage},
          PageCase{kIdPageFunction, &kFunctionPage}, PageCase{kIdPageSingleKey, &kSingleKeyPage}}) {
        click(page.button);
        SCOPED_TRACE(page.button);
        for (const auto* controls : pages) {
            for (int id : *controls) {
                ASSERT_NE(dialog.control(id), nullptr) << id;
                EXPECT_EQ(dialog.control(id)->isVisible(), controls == page.shown) << id;
            }
        }
        for (int id : kEveryPage) {
            EXPECT_TRUE(dialog.control(id)->isVisible()) << id;
        }
        EXPECT_EQ(
            dialog.control(kIdClear)->isVisible(),
            std::find(kClearPages.begin(), kClearPages.end(), page.button) != kClearPages.end());
        // Exactly one page button is checked: the one just clicked.
        for (int id : {kIdPageSingleKey, kIdPageMacro, kIdPageMedia, kIdPageFunction}) {
            EXPECT_EQ(get<CPngButton>(id)->checkedState(), id == page.button) << id;
            // A screen reader hears the page buttons as page tabs, the page shown selected.
            QAccessibleInterface* access =
                QAccessible::queryAccessibleInterface(get<CPngButton>(id));
            ASSERT_NE(access, nullptr);
            EXPECT_EQ(access->role(), QAccessible::PageTab) << id;
            EXPECT_EQ(access->state().selected != 0, id == page.button) << id;
        }
    }
    // Panel and title are drawn surfaces, not buttons, so they stay disabled.
    EXPECT_FALSE(get<CPngButton>(kIdPagePanel)->isEnabled());
    EXPECT_FALSE(get<CPngButton>(kIdTitle)->isEnabled());
    // The panel under the page and the drawn title are no buttons to a screen reader.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(get<CPngButton>(kIdPagePanel))->role(),
              QAccessible::Graphic);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(get<CPngButton>(kIdTitle))->role(),
              QAccessible::StaticText);
    // Entry counts are fixed by the tables the lists are filled from; the key list holds every
    // assignable key.
    EXPECT_EQ(get<QComboBox>(kIdMouseList)->count(), 5);
    EXPECT_EQ(get<QComboBox>(kIdMediaList)->count(), 18);
    EXPECT_EQ(get<QComboBox>(kIdFunctionList)->count(), 11);
    EXPECT_EQ(get<QComboBox>(kIdKeyList)->count(), 111) << "every assignable key";
    // The media list follows kMediaKeys in order, so entry 3 is that table's fourth key by name.
    EXPECT_EQ(get<QComboBox>(kIdMediaList)->itemText(3).toStdString(), keyName(kMediaKeys[3].code));
    EXPECT_EQ(get<QTableView>(kIdActionList)->model()->columnCount(), 3);
}

// The runner loads the dialog's 17 sheets once and keeps them. The panel's surface changes with
// the page: for example, after the media page button is clicked, the panel shows sheet 7.
TEST_F(CompositeDialog, EachPageShowsItsOwnSheetsLoadedOncePerRun) {
    open(kKeyA, kButtonA);
    ASSERT_EQ(runner_.sheetLoads(), 1u);
    const SheetSet& sheets = runner_.sheets(kCompositeDialogClass, {});
    ASSERT_EQ(sheets.size(), 17u);
    auto surfaceOf = [&](int id) { return get<CPngButton>(id)->currentSurface(); };
    // The panel is disabled: it shows the page's disabled look (key: its normal sheet).
    EXPECT_EQ(surfaceOf(kIdPagePanel),
              compositeSurfaces(sheets, CompositeLook::SingleKey).disabled);
    click(kIdPageMacro);
    EXPECT_EQ(surfaceOf(kIdPagePanel), compositeSurfaces(sheets, CompositeLook::Macro).disabled);
    EXPECT_EQ(surfaceOf(kIdPagePanel), sheets[6].get()) << "macro_disable.jpg";
    click(kIdPageMedia);
    EXPECT_EQ(surfaceOf(kIdPagePanel), sheets[7].get()) << "media_normal.jpg";
    click(kIdPageFunction);
    EXPECT_EQ(surfaceOf(kIdPagePanel), sheets[10].get()) << "function_normal.jpg";
    // A second opening, with another key and control, must not load the sheets again.
    open(0x10, 1044);
    EXPECT_EQ(runner_.sheetLoads(), 1u) << "a second opening reuses the sheets";
}

// Key 264 opened by kG9ControlId is macro-only. The dialog starts on the macro page, and the other
// page buttons are disabled and all drawn with sheet 16. It is centred on the primary screen
// rather than placed beside the button. The tolerance of 1 covers the halving: with a width of
// 1920 and a dialog 560 wide, left is screen.left() + 680.
TEST_F(CompositeDialog, MacroOnlyModeOffersOnlyTheMacroPageCentred) {
    Quillmar_DlgComposite& dialog = open(264, kG9ControlId);
    EXPECT_EQ(dialog.session().assignment().page(), AssignmentPage::Macro);
    for (int id : kMacroPage) {
        EXPECT_TRUE(dialog.control(id)->isVisible()) << id;
    }
    const SheetSet& sheets = runner_.sheets(kCompositeDialogClass, {});
    for (int id : {kIdPageSingleKey, kIdPageMedia, kIdPageFunction}) {
        EXPECT_FALSE(get<CPngButton>(id)->isEnabled()) << id;
        EXPECT_EQ(get<CPngButton>(id)->currentSurface(), sheets[16].get()) << "macro2_disable";
    }
    EXPECT_FALSE(dialog.control(kIdClear)->isVisible()) << "Record's place on the macro page";
    for (int id : {kIdSingleKeyPrompt, kIdMediaPrompt, kIdFunctionPrompt}) {
        EXPECT_FALSE(dialog.control(id)->isVisible()) << id;
    }
    EXPECT_EQ(get<QLabel>(kIdDialogPrompt)->text().toStdString(),
              "Create, record and edit macros.");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_NEAR(dialog.pos().x(), screen.left() + (screen.width() - dialog.width()) / 2, 1);
    EXPECT_NEAR(dialog.pos().y(), screen.top() + (screen.height() - dialog.height()) / 2, 1);
}

// Three button places: top-left, near the right edge, and near the bottom-right corner. This makes
// placeAssignmentDialog use more than one side. The expected position comes from the same
// function, given right and bottom as left + 36 and top + 36 rather than QRect::right(), which is
// one less. The dialog must also never cover the button.
TEST_F(CompositeDialog, OpensBesideTheClickedButton) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QRect& button : {QRect(120, 90, 36, 36), QRect(screen.right() - 60, 90, 36, 36),
                                QRect(screen.right() - 60, screen.bottom() - 60, 36, 36)}) {
        button_ = button;
        Quillmar_DlgComposite& dialog = open(kKeyA, kButtonA);
        const DialogPosition expected = placeAssignmentDialog(
            kButtonA, {button.left(), button.top(), button.left() + 36, button.top() + 36},
            dialog.width(), dialog.height(),
            {screen.left(), screen.top(), screen.left() + screen.width(),
             screen.top() + screen.height()});
        EXPECT_EQ(dialog.pos(), QPoint(expected.left, expected.top));
        EXPECT_FALSE(dialog.geometry().intersects(button)) << "the key stays in sight";
    }
}

// Capture cases, through key events carrying their native scan codes.
struct KeyStep {
    // KeyPress or KeyRelease.
    QEvent::Type type;
    int qtKey;
    std::uint32_t evdev;
    // Marks the repeats a held key produces.
    bool autoRepeat = false;
};

struct CaptureCase {
    std::string name;
    std::vector<KeyStep> steps;
    std::string keyBox;     // what 1127 shows afterwards
    int reachedKeyBox = 0;  // key events the key box itself got (not swallowed)
};

// Runs OnTheSingleKeyPage once for each entry of kCaptureCases.
class CaptureCases : public CompositeDialog, public ::testing::WithParamInterface<CaptureCase> {};

// Arms the capture, sends each step, then checks four things: the box text, the key events that
// reached the box, that the dialog is still open, and that the focus is still on the box. Apply is
// enabled exactly when something was captured; an empty expected box means no choice was made.
TEST_P(CaptureCases, OnTheSingleKeyPage) {
    const CaptureCase& c = GetParam();
    Quillmar_DlgComposite& dialog = open(kKeyA, kButtonA);
    QLineEdit* box = get<QLineEdit>(kIdKeyBox);
    ASSERT_EQ(dialog.focusWidget(), box);
    testing::armKeyCapture(dialog);
    ASSERT_TRUE(dialog.session().captureArmed());
    KeyEventsSeen seen(*box);
    for (const KeyStep& step : c.steps) {
        sendNativeKey(dialog, step.type, step.qtKey, step.evdev, step.autoRepeat);
    }
    QApplication::processEvents();
    EXPECT_EQ(keyBox().toStdString(), c.keyBox);
    EXPECT_EQ(seen.count, c.reachedKeyBox);
    EXPECT_TRUE(dialog.isVisible()) << "no key closes the dialog";
    EXPECT_EQ(dialog.focusWidget(), box) << "no key moves the focus";
    EXPECT_EQ(get<CPngButton>(kIdCompositeApply)->isEnabled(), !c.keyBox.empty());
}

// Only a first press that is not a repeat is taken, except for a lone Print Screen release. Mute
// is let through, so both of its events reach the box (count 2). Every other key is taken or
// swallowed (count 0): Enter, Esc, Tab and F1 are captured by name instead of confirming,
// cancelling, moving focus or opening help.
const CaptureCase kCaptureCases[] = {
    {"AFirstPressIsCaptured",
     {{QEvent::KeyPress, Qt::Key_B, kEvB}, {QEvent::KeyRelease, Qt::Key_B, kEvB}},
     "B",
     0},
    {"ARepeatedPressChangesNothing", {{QEvent::KeyPress, Qt::Key_B, kEvB, true}}, "", 0},
    {"AReleaseChangesNothing", {{QEvent::KeyRelease, Qt::Key_B, kEvB}}, "", 0},
    {"HoldingAKeyCapturesItOnce",
     {{QEvent::KeyPress, Qt::Key_Shift, kEvLeftShift},
      {QEvent::KeyRelease, Qt::Key_Shift, kEvLeftShift, true},
      {QEvent::KeyPress, Qt::Key_Shift, kEvLeftShift, true},
      {QEvent::KeyRelease, Qt::Key_Shift, kEvLeftShift}},
     "Left Shift",
     0},
    {"MuteIsNeitherCapturedNorSwallowed",
     {{QEvent::KeyPress, Qt::Key_VolumeMute, kEvMute},
      {QEvent::KeyRelease, Qt::Key_VolumeMute, kEvMute}},
     "",
     2},
    {"EnterIsCapturedAndConfirmsNothing",
     {{QEvent::KeyPress, Qt::Key_Return, kEvEnter}, {QEvent::KeyRelease, Qt::Key_Return, kEvEnter}},
     "Enter",
     0},
    {"EscIsCapturedAndCancelsNothing",
     {{QEvent::KeyPress, Qt::Key_Escape, kEvEsc},
      {QEvent::KeyPress, Qt::Key_Escape, kEvEsc, true},
      {QEvent::KeyRelease, Qt::Key_Escape, kEvEsc}},
     "Esc",
     0},
    {"TabIsCapturedAndMovesNoFocusEvenHeld",
     {{QEvent::KeyPress, Qt::Key_Tab, kEvTab},
      {QEvent::KeyRelease, Qt::Key_Tab, kEvTab, true},
      {QEvent::KeyPress, Qt::Key_Tab, kEvTab, true},
      {QEvent::KeyRelease, Qt::Key_Tab, kEvTab}},
     "Tab",
     0},
    {"ALonePrintScreenReleaseCapturesPrintScreen",
     {{QEvent::KeyRelease, Qt::Key_Print, kEvSysRq}},
     "Print Screen",
     0},
    {"F1IsCapturedNotHelp",
     {{QEvent::KeyPress, Qt::Key_F1, kEvF1}, {QEvent::KeyRelease, Qt::Key_F1, kEvF1}},
     "F1",
     0},
};

// Each case is named after its name field, so a failure reads as, for example,
// Table/CaptureCases.OnTheSingleKeyPage/F1IsCapturedNotHelp.
INSTANTIATE_TEST_SUITE_P(Table, CaptureCases, ::testing::ValuesIn(kCaptureCases),
                         [](const ::testing::TestParamInfo<CaptureCase>& param) {
                             return param.param.name;
                         });

TEST_F(CompositeDialog, CaptureNamesComeFromTheLanguageAndTheNativeScanCode) {
    Quillmar_DlgComposite& dialog = open(kKeyA, kButtonA);
    testing::armKeyCapture(dialog);
    // A French desktop reports Qt::Key_Q for the key at A's place; the key is still A's.
    sendNativeKey(dialog, QEvent::KeyPress, Qt::Key_Q, kEvA);
    EXPECT_EQ(keyBox().toStdString(), keyName(0x01E));
    // The captured code is the one the scan code gives, 0x01E, not one derived from Qt::Key_Q.
    EXPECT_EQ(dialog.session().assignment().capturedKey(), 0x01E);
    sendNativeKey(dialog, QEvent::KeyRelease, Qt::Key_Q, kEvA);
    // After the release, the key list shows the same key the box took.
    EXPECT_EQ(get<QComboBox>(kIdKeyList)->currentText().toStdString(), keyName(0x01E));
}

// An Alt+F shortcut on the dialog counts its activations. It fires while the capture is not armed,
// stays silent while armed, and fires again on the media page.
TEST_F(CompositeDialog, WhileCapturingNoShortcutActsOtherwiseItDoes) {
    Quillmar_DlgComposite& dialog = open(kKeyA, kButtonA);
    int fired = 0;
    QShortcut shortcut(QKeySequence(Qt::ALT | Qt::Key_F), &dialog);
    QObject::connect(&shortcut, &QShortcut::activated, [&] { ++fired; });
    QTest::keyClick(dialog.focusWidget(), Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(fired, 1) << "the capture is not armed: the shortcut acts";

    testing::armKeyCapture(dialog);
    // QTest::keyClick sends no native scan code. The shortcut is still held back, yet the capture
    // stays armed because the key is not taken.
    QTest::keyClick(dialog.focusWidget(), Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(fired, 1) << "capturing: the key is not a shortcut";
    ASSERT_TRUE(dialog.session().captureArmed()) << "a key without a scan code is not taken";
    // This ShortcutOverride carries a native scan code. Accepting a ShortcutOverride makes Qt
    // deliver the key as an ordinary key event instead of a shortcut.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_F, Qt::AltModifier, kEvF + 8, 0, 0);
    QApplication::sendEvent(dialog.focusWidget(), &override);
    EXPECT_TRUE(override.isAccepted());

    // On the media page nothing is armed, so Alt+F fires the shortcut and fired reaches 2.
    click(kIdPageMedia);
    QTest::keyClick(dialog.focusWidget(), Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(fired, 2) << "the media page captures nothing";
}

// A keyboard-only user reaches every control, asks for a key, assigns Tab, and leaves with Esc.
TEST_F(CompositeDialog, TheKeyboardIsNeverTrapped) {
    Quillmar_DlgComposite& dialog = open(kKeyA, kButtonA);
    auto* box = get<QLineEdit>(kIdKeyBox);
    ASSERT_EQ(dialog.focusWidget(), box);
    EXPECT_FALSE(dialog.session().captureArmed()) << "opening arms nothing";
    auto* prompt = get<QLabel>(kIdSingleKeyPrompt);
    EXPECT_EQ(prompt->text().toStdString(),
              "Click the box (or press Enter in it), then press the key to send.");
    const QString idle = prompt->text();

    // Unarmed, Tab and Shift+Tab move the focus as usual. next records where Tab lands, for the
    // checks further on.
    EXPECT_TRUE(sendNativeKey(dialog, QEvent::KeyPress, Qt::Key_Tab, kEvTab));
    EXPECT_NE(dialog.focusWidget(), box) << "Tab moves on";
    QWidget* next = dialog.focusWidget();
    sendNativeKey(dialog, QEvent::KeyPress, Qt::Key_Backtab, kEvTab, false, Qt::ShiftModifier);
    EXPECT_EQ(dialog.focusWidget(), box) << "Shift+Tab comes back";

    // Enter on the box asks for a key: visibly, and the next key is taken whatever it is.
    sendNativeKey(dialog, QEvent::KeyPress, Qt::Key_Return, kEvEnter);
    ASSERT_TRUE(dialog.session().captureArmed());
    EXPECT_TRUE(box->property("armed").toBool());
    EXPECT_EQ(prompt->text().toStdString(), "Press the key this key should send now\u2026");
    EXPECT_TRUE(keyBox().isEmpty()) << "armed, the box waits for the key";
    // The release of the Enter that armed the capture is ignored, so the capture waits for a new
    // key.
    sendNativeKey(dialog, QEvent::KeyRelease, Qt::Key_Return, kEvEnter);
    ASSERT_TRUE(dialog.session().captureArmed()) << "the Enter that armed it is not taken";
    sendNativeKey(dialog, QEvent::KeyPress, Qt::Key_Tab, kEvTab);
    sendNativeKey(dialog, QEvent::KeyRelease, Qt::Key_Tab, kEvTab);
    EXPECT_EQ(keyBox().toStdString(), "Tab");
    EXPECT_EQ(dialog.focusWidget(), box) << "the taken Tab moves nothing";
    EXPECT_FALSE(dialog.session().captureArmed());
    EXPECT_FALSE(box->property("armed").toBool());
    EXPECT_EQ(prompt->text(), idle);

    // Disarmed: Tab moves on again; a click on the box arms it, leaving the box disarms it.
    sendNativeKey(dialog, QEvent::KeyPress, Qt::Key_Tab, kEvTab);
    EXPECT_EQ(dialog.focusWidget(), next);
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(dialog.session().captureArmed());
    next->setFocus();
    EXPECT_FALSE(dialog.session().captureArmed());
    EXPECT_EQ(keyBox().toStdString(), "Tab") << "leaving takes nothing";

    // Esc cancels: nothing stored.
    EXPECT_TRUE(sendNativeKey(dialog, QEvent::KeyPress, Qt::Key_Escape, kEvEsc));
    QApplication::processEvents();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(record(1, kKeyA).type, KeyFunctionType::Default);
    EXPECT_EQ(edits_, 0);
}

// On the single-key and the media page, Enter never closes the dialog, whether it is sent natively
// or to the dialog with no native code. The capture is disarmed before Esc, because on the
// single-key page the Enter may have armed it, and an armed capture would take Esc instead of
// cancelling.
TEST_F(CompositeDialog, EnterConfirmsNothingEscCancels) {
    for (const int page : {kIdPageSingleKey, kIdPageMedia}) {
        Quillmar_DlgComposite& dialog = open(kKeyA, kButtonA);
        if (page != kIdPageSingleKey) {
            click(page);
        }
        EXPECT_TRUE(sendNativeKey(dialog, QEvent::KeyPress, Qt::Key_Return, kEvEnter));
        sendNativeKey(dialog, QEvent::KeyRelease, Qt::Key_Return, kEvEnter);
        // Even sent to the dialog itself, with no native code at all.
        QTest::keyClick(&dialog, Qt::Key_Enter);
        QApplication::processEvents();
        EXPECT_TRUE(dialog.isVisible()) << page;
        dialog.session().disarmCapture();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(dialog.isVisible()) << page;
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << page;
    }
}

// helps_ counts help requests. Unarmed F1 asks for help (1). Armed, F1 is captured as a key. On
// the macro page with a macro added, F1 asks for help again (2). Once Record is clicked, F1
// becomes the macro's one action and helps_ stays 2.
TEST_F(CompositeDialog, F1OpensHelpUnlessCapturingOrRecording) {
    Quillmar_DlgComposite& dialog = open(kKeyA, kButtonA);
    sendNativeKey(dialog, QEvent::KeyPress, Qt::Key_F1, kEvF1);
    EXPECT_EQ(helps_, 1) << "not armed: help";
    testing::armKeyCapture(dialog);
    sendNativeKey(dialog, QEvent::KeyPress, Qt::Key_F1, kEvF1);
    EXPECT_EQ(helps_, 1) << "captured";
    EXPECT_EQ(keyBox().toStdString(), "F1");
    click(kIdPageMacro);
    click(kIdMacroAdd);
    sendNativeKey(dialog, QEvent::KeyPress, Qt::Key_F1, kEvF1);
    EXPECT_EQ(helps_, 2);
    click(kIdRecord);
    sendNativeKey(dialog, QEvent::KeyPress, Qt::Key_F1, kEvF1);
    EXPECT_EQ(helps_, 2) << "recorded";
    EXPECT_EQ(dialog.session().macroEditor().actions().size(), 1u);
}

// A SingleKey record holding a mouse action opens in mouse mode. The mouse list shows that action
// at index 1, and the key box and key list are disabled.
TEST_F(CompositeDialog, ARecordWithAMouseActionOpensInMouseModeOnThatEntry) {
    setRecord(1, kKeyA, KeyFunctionType::SingleKey, kMouseRight);
    open(kKeyA, kButtonA);
    EXPECT_TRUE(get<QCheckBox>(kIdMouseMode)->isChecked());
    EXPECT_FALSE(get<QCheckBox>(kIdKeyboardMode)->isChecked());
    EXPECT_EQ(get<QComboBox>(kIdMouseList)->currentIndex(), 1);
    EXPECT_TRUE(get<QComboBox>(kIdMouseList)->isEnabled());
    EXPECT_FALSE(get<QLineEdit>(kIdKeyBox)->isEnabled());
    EXPECT_FALSE(get<QComboBox>(kIdKeyList)->isEnabled());
    EXPECT_TRUE(keyBox().isEmpty());
    // Back to keyboard mode: the box takes keys again.
    click(kIdKeyboardMode);
    EXPECT_TRUE(get<QLineEdit>(kIdKeyBox)->isEnabled());
    EXPECT_FALSE(get<QComboBox>(kIdMouseList)->isEnabled());
}

// setCurrentIndex does not emit activated; only user interaction does, so the test emits it
// itself, as a user's pick would. OK then stores the picked code 0x15B as a SingleKey record in
// block 1.
TEST_F(CompositeDialog, TheKeyListAssignsKeysThatCanNotBePressedHere) {
    Quillmar_DlgComposite& dialog = open(kKeyA, kButtonA);
    auto* list = get<QComboBox>(kIdKeyList);
    const int leftWindows = list->findText(QString::fromStdString(keyName(0x15B)));
    ASSERT_GE(leftWindows, 0);
    list->setCurrentIndex(leftWindows);
    emit list->activated(leftWindows);
    EXPECT_EQ(keyBox().toStdString(), keyName(0x15B));
    click(kIdCompositeOk);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(record(1, kKeyA).type, KeyFunctionType::SingleKey);
    EXPECT_EQ(record(1, kKeyA).value, 0x15B);
    EXPECT_EQ(get<QLabel>(kIdCaptureNote)->text().toStdString(),
              "Keys the desktop keeps for itself (such as the Windows key, Print Screen or "
              "Alt+Tab) may never reach this window. Pick them from the key list instead.");
}

// Apply stays disabled until something is picked. Apply stores the pick, disables itself again and
// keeps the dialog open. Cancel afterwards keeps what Apply stored. Reopening shows the stored
// media entry 5, and OK then stores function 4 as the second edit with no message to the user.
TEST_F(CompositeDialog, ApplyStoresOkAppliesAndClosesCancelStoresNothing) {
    Quillmar_DlgComposite& dialog = open(kKeyA, kButtonA);
    EXPECT_FALSE(get<CPngButton>(kIdCompositeApply)->isEnabled());
    click(kIdPageMedia);
    auto* media = get<QComboBox>(kIdMediaList);
    media->setCurrentIndex(5);
    emit media->activated(5);
    ASSERT_TRUE(get<CPngButton>(kIdCompositeApply)->isEnabled());
    click(kIdCompositeApply);
    EXPECT_EQ(record(1, kKeyA).type, KeyFunctionType::Media);
    EXPECT_EQ(record(1, kKeyA).value, 5);
    EXPECT_EQ(edits_, 1);
    EXPECT_FALSE(get<CPngButton>(kIdCompositeApply)->isEnabled());
    EXPECT_TRUE(dialog.isVisible());

    click(kIdPageFunction);
    click(kIdCompositeCancel);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(record(1, kKeyA).type, KeyFunctionType::Media) << "Cancel kept what was applied";
    EXPECT_EQ(edits_, 1);

    open(kKeyA, kButtonA);
    EXPECT_EQ(dialog_->session().assignment().page(), AssignmentPage::Media);
    EXPECT_EQ(get<QComboBox>(kIdMediaList)->currentIndex(), 5);
    click(kIdPageFunction);
    auto* function = get<QComboBox>(kIdFunctionList);
    function->setCurrentIndex(4);
    emit function->activated(4);
    click(kIdCompositeOk);
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_EQ(record(1, kKeyA).type, KeyFunctionType::FunctionKey);
    EXPECT_EQ(record(1, kKeyA).value, 4);
    EXPECT_EQ(edits_, 2);
    EXPECT_TRUE(prompter_.messages.empty());
}

// Visiting pages with a stored SingleKey 0x030 record chooses nothing, so OK and Apply stay
// disabled and accept() stores nothing. Emitting activated for the entry already shown, index 0,
// counts as a choice and enables OK.
TEST_F(CompositeDialog, LookingAtAPageIsNoChoiceOkAndApplyWaitForOne) {
    setRecord(1, kKeyA, KeyFunctionType::SingleKey, 0x030);
    Quillmar_DlgComposite& dialog = open(kKeyA, kButtonA);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Key settings \u2014 A");
    for (int page : {kIdPageMedia, kIdPageFunction, kIdPageMacro, kIdPageSingleKey, kIdPageMedia}) {
        click(page);
        EXPECT_FALSE(get<CPngButton>(kIdCompositeOk)->isEnabled()) << page;
        EXPECT_FALSE(get<CPngButton>(kIdCompositeApply)->isEnabled()) << page;
    }
    dialog.accept();  // Enter on OK while it is disabled, or any other way to it: nothing
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(record(1, kKeyA).type, KeyFunctionType::SingleKey);
    EXPECT_EQ(record(1, kKeyA).value, 0x030);
    // Picking the entry the list shows is a choice.
    auto* media = get<QComboBox>(kIdMediaList);
    ASSERT_EQ(media->currentIndex(), 0);
    emit media->activated(0);
    EXPECT_TRUE(get<CPngButton>(kIdCompositeOk)->isEnabled());
    click(kIdCompositeOk);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(record(1, kKeyA).type, KeyFunctionType::Media);
    EXPECT_EQ(edits_, 1);
}

TEST_F(CompositeDialog, TheMacrosButtonEditsTheMacroListAndNoKey) {
    // A Media record on key 264 makes a change to any key show up in the image bytes compared
    // below.
    setRecord(1, 264, KeyFunctionType::Media, 2);  // G9
    const ImageBytes before = settings_.content().image;
    // kNoKeyIndex with the macro entry control opens the macro list without a key. Clear is hidden
    // and disabled, and OK waits until a macro is added. OK then grows the macro list by one and
    // leaves every byte of the key records as they were.
    Quillmar_DlgComposite& dialog = open(kNoKeyIndex, kMacroEntryControlId);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Macros");
    EXPECT_EQ(dialog.session().assignment().page(), AssignmentPage::Macro);
    EXPECT_FALSE(get<CPngButton>(kIdClear)->isEnabled()) << "no key to clear";
    EXPECT_FALSE(get<CPngButton>(kIdClear)->isVisible());
    EXPECT_FALSE(get<CPngButton>(kIdCompositeOk)->isEnabled());
    const std::size_t macros = settings_.content().macros.size();
    click(kIdMacroAdd);
    EXPECT_TRUE(get<CPngButton>(kIdCompositeOk)->isEnabled());
    click(kIdCompositeOk);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(settings_.content().macros.size(), macros + 1);
    EXPECT_EQ(settings_.content().image, before) << "G9 and every other key keep their records";
    EXPECT_TRUE(prompter_.messages.empty()) << "nothing to complain about";
}

// A pick that has been captured but not confirmed is thrown away on reject(): block 1 stays
// Default and install is never called.
TEST_F(CompositeDialog, ADetachOrShutdownCancelStoresNothing) {
    Quillmar_DlgComposite& dialog = open(kKeyA, kButtonA);
    testing::armKeyCapture(dialog);
    sendNativeKey(dialog, QEvent::KeyPress, Qt::Key_B, kEvB);
    ASSERT_TRUE(dialog.session().assignment().modified());
    dialog.reject();  // what the dialog runner does on WM_MAIN_DETACHED and at shutdown
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(record(1, kKeyA).type, KeyFunctionType::Default);
    EXPECT_EQ(edits_, 0);
}

// Profiles -1 and 3 both give the no-profile message. Block 0 is given a Media record, yet the
// dialog opens on the single-key page. The message is waited for rather than checked at once. OK
// after a capture repeats the message, closes the dialog and leaves the image and edits_
// unchanged. messages is cleared in each round, so the counts are per profile.
TEST_F(CompositeDialog, WithoutAProfileTheUserIsToldAndNothingIsStored) {
    for (const int profile : {-1, 3}) {
        profile_ = profile;
        prompter_.messages.clear();
        setRecord(0, kKeyA, KeyFunctionType::Media, 2);
        Quillmar_DlgComposite& dialog = open(kKeyA, kButtonA);
        EXPECT_EQ(dialog.session().assignment().page(), AssignmentPage::SingleKey) << "Default";
        ASSERT_TRUE(testing::waitUntil([&] { return !prompter_.messages.empty(); }));
        EXPECT_EQ(prompter_.messages.front(),
                  "No profile is selected on the keyboard, so this key can't be changed now. "
                  "Choose profile 1, 2 or 3 on the keyboard, then open this window again.");
        testing::armKeyCapture(dialog);
        sendNativeKey(dialog, QEvent::KeyPress, Qt::Key_B, kEvB);
        const ImageBytes before = settings_.content().image;
        click(kIdCompositeOk);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(prompter_.messages.size(), 2u);
        EXPECT_EQ(prompter_.messages.back(),
                  "No profile is selected on the keyboard, so this key can't be changed now. "
                  "Choose profile 1, 2 or 3 on the keyboard, then open this window again.");
        EXPECT_EQ(settings_.content().image, before);
        EXPECT_EQ(edits_, 0);
    }
}

TEST_F(CompositeDialog, TheScreenKeyboardIsStartedByItsPathOrTheButtonIsDisabled) {
    // A fake onboard script in a scratch folder writes its own path and argument count to marker.
    // PATH then holds only that folder.
    testing::ScratchFolder bin;
    const QByteArray path = qgetenv("PATH");
    const auto marker = bin.path() / "started";
    testing::writeFile(bin.path() / "onboard",
                       "#!/bin/sh\necho \"$0 $#\" > '" + marker.string() + "'\n");
    std::filesystem::permissions(bin.path() / "onboard", std::filesystem::perms::owner_all);

    qputenv("PATH", QByteArray::fromStdString(bin.path().string()));
    Quillmar_DlgComposite& dialog = open(kKeyA, kButtonA);
    EXPECT_EQ(dialog.screenKeyboard().toStdString(), (bin.path() / "onboard").string());
    click(kIdScreenKeyboard);
    // The file can exist before the script has written it, so the test waits for content before
    // reading.
    ASSERT_TRUE(testing::waitUntil([&] { return std::filesystem::exists(marker); }));
    ASSERT_TRUE(testing::waitUntil([&] { return std::filesystem::file_size(marker) > 0; }));
    std::ifstream in(marker);
    std::string started;
    std::getline(in, started);
    // "<path> 0" means the script was started by its full path with zero arguments. Focus then
    // goes back to the key box with the capture armed, so the key typed on the on-screen keyboard
    // is taken.
    EXPECT_EQ(started, (bin.path() / "onboard").string() + " 0") << "by path, no arguments";
    EXPECT_EQ(dialog.focusWidget(), dialog.control(kIdKeyBox));
    EXPECT_TRUE(dialog.session().captureArmed()) << "the on-screen keyboard's key is taken";

    // A folder that holds no onboard, so no on-screen keyboard is found. PATH is restored right
    // after opening, before the checks.
    qputenv("PATH", QByteArray::fromStdString((bin.path() / "empty").string()));
    Quillmar_DlgComposite& without = open(kKeyA, kButtonA);
    qputenv("PATH", path);
    EXPECT_TRUE(without.screenKeyboard().isEmpty());
    EXPECT_FALSE(get<CPngButton>(kIdScreenKeyboard)->isEnabled());
    EXPECT_EQ(get<CPngButton>(kIdScreenKeyboard)->tooltipText().toStdString(),
              "No on-screen keyboard is installed. Install one (such as onboard) to type keys with "
              "the mouse.");
}

// Esc is captured first, so the key box holds a key name to relabel: after the switch, the box
// shows keyName(0x001) in the current language. onLanguage relabels the page buttons, their
// accessible names, the title, prompts, lists and table headers, and switching back restores
// English.
TEST_F(CompositeDialog, TheLanguageMessageRelabelsEverything) {
    Quillmar_DlgComposite& dialog = open(kKeyA, kButtonA);
    testing::armKeyCapture(dialog);
    sendNativeKey(dialog, QEvent::KeyPress, Qt::Key_Escape, kEvEsc);
    EXPECT_EQ(get<CPngButton>(kIdPageSingleKey)->text().toStdString(), "Key");
    overrideLanguage(kLanguageChinese);
    dialog.onLanguage(0);
    EXPECT_EQ(get<CPngButton>(kIdPageSingleKey)->text(), QString::fromUtf8("单键设置"));
    EXPECT_EQ(get<CPngButton>(kIdPageSingleKey)->accessibleName(), QString::fromUtf8("单键设置"));
    EXPECT_EQ(dialog.windowTitle().toStdString(), "按键设置 \u2014 A");
    EXPECT_EQ(get<QLabel>(kIdSingleKeyPrompt)->text().toStdString(),
              "单击下方的框（或在框内按 Enter），然后按下要发送的按键。");
    EXPECT_EQ(keyBox().toStdString(), keyName(0x001)) << "the key's name in Chinese";
    EXPECT_EQ(get<QComboBox>(kIdMouseList)->itemText(0).toStdString(), "鼠标左键");
    auto* table = get<QTableView>(kIdActionList);
    EXPECT_EQ(table->model()->headerData(2, Qt::Horizontal).toString().toStdString(), "延时(毫秒)");
    overrideLanguage(kLanguageEnglish);
    dialog.onLanguage(1);
    EXPECT_EQ(get<CPngButton>(kIdPageSingleKey)->text().toStdString(), "Key");
}

// Every visible control a screen reader reaches has a name, on every page, in both languages.
TEST_F(CompositeDialog, EveryVisibleControlHasAnAccessibleName) {
    // The dialog is opened in each language, and each page is visited. On the macro page a macro
    // is added first. Every button, combo box, line edit and table visible in the dialog must have
    // a non-blank accessible name. At least 6 must be checked on each page, so a filter that
    // matched nothing would fail.
    for (const auto language : {kLanguageEnglish, kLanguageChinese}) {
        overrideLanguage(language);
        Quillmar_DlgComposite& dialog = open(kKeyA, kButtonA);
        for (int page : {kIdPageSingleKey, kIdPageMacro, kIdPageMedia, kIdPageFunction}) {
            click(page);
            if (page == kIdPageMacro) {
                click(kIdMacroAdd);
            }
            int checked = 0;
            for (QWidget* widget : dialog.findChildren<QWidget*>()) {
                if (!widget->isVisibleTo(&dialog) ||
                    (qobject_cast<QAbstractButton*>(widget) == nullptr &&
                     qobject_cast<QComboBox*>(widget) == nullptr &&
                     qobject_cast<QLineEdit*>(widget) == nullptr &&
                     qobject_cast<QTableView*>(widget) == nullptr)) {
                    continue;
                }
                QAccessibleInterface* access = QAccessible::queryAccessibleInterface(widget);
                ASSERT_NE(access, nullptr);
                EXPECT_FALSE(access->text(QAccessible::Name).trimmed().isEmpty())
                    << page << " " << widget->objectName().toStdString() << " "
                    << widget->metaObject()->className();
                ++checked;
            }
            EXPECT_GE(checked, 6) << page;
        }
        // The names as the two language files have them.
        const bool english = language == kLanguageEnglish;
        EXPECT_EQ(get<CPngButton>(kIdRecord)->accessibleName().toStdString(),
                  english ? "Record" : "录制");
        EXPECT_EQ(get<CPngButton>(kIdRowToTop)->accessibleName().toStdString(),
                  english ? "Move to the top" : "移到最前");
        EXPECT_EQ(get<CPngButton>(kIdMacroAdd)->accessibleName().toStdString(),
                  english ? "Add macro" : "添加宏");
        EXPECT_EQ(get<QLineEdit>(kIdCycles)->accessibleName().toStdString(),
                  english ? "Repeat" : "循环次数");
        EXPECT_EQ(get<QCheckBox>(kIdRecordDelays)->accessibleName().toStdString(),
                  english ? "Record delays" : "录制延时");
        EXPECT_EQ(get<CPngButton>(kIdCompositeOk)->accessibleName().toStdString(),
                  english ? "OK" : "确定");
    }
    // English is restored here as well, since the last round left Chinese set.
    overrideLanguage(kLanguageEnglish);
}

}  // namespace
}  // namespace quillmar
