// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key-assignment dialog as the main window runs it, against the simulated keyboard of both
// controllers: a click on a key opens it modally, the test drives it by control id, OK applies it,
// the main window's Apply sends it, and the keyboard's key table and macro area hold the bytes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <span>

#include "config/app_profile_store.h"
#include "config/instance_ids.h"
#include "config/language.h"
#include "desktop/key_assignment/composite_ids.h"
#include "desktop/main_window/main_window_ids.h"
#include "device/keyboard_events.h"
#include "keys/key_table_entry.h"
#include "qt/key_assignment/composite_dialog.h"
#include "qt/kit/path_table.h"
#include "qt/kit/ui_ids.h"
#include "qt/main_window/quillmar_dlg.h"
#include "sim/keyboard_firmware.h"
#include "sim/simulated_keyboard.h"
#include "tests/qt/key_assignment/composite_test_support.h"
#include "tests/qt/support/test_main_window.h"
#include "tests/qt/support/ui_test_support.h"

namespace quillmar {
namespace {

using testing::buildDataFolder;
using testing::MessageBoxAnswerer;
using testing::sendNativeKey;
using testing::waitUntil;

// Control ids of the main window's key buttons, found with controlAs and clicked to open the
// dialog; kButtonD and kButtonQ are opened together with the keys 0x20 and 0x10 elsewhere in these
// tests.
constexpr int kButtonA = 1058;
constexpr int kButtonC = 1073;
constexpr int kButtonD = 1060;
constexpr int kButtonQ = 1044;
constexpr int kButtonG1 = 1000;
// Key code of A as the key tables and settings records use it; its value 0x1E (30) is also the
// record index in imageBytes' offset and in record(1, kKeyA).
constexpr int kKeyA = 0x1E;
// Native codes sent with the Qt key through sendNativeKey; every press and release carries both.
constexpr std::uint32_t kEvA = 30;
constexpr std::uint32_t kEvB = 48;
constexpr std::uint32_t kEvQ = 16;
constexpr std::uint32_t kEvLeftShift = 42;

using Drive = std::function<void(Quillmar_DlgComposite&)>;

// Fails with the control id when the control is missing, hidden or disabled, so no click lands
// where a user could not click. An ASSERT here only returns from this helper, which is why assign
// checks HasFatalFailure before it clicks OK.
void clickIn(Quillmar_DlgComposite& dialog, int id) {
    auto* button = dialog.controlAs<QAbstractButton>(id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

// setCurrentIndex alone is not taken as a choice, so activated is emitted by hand as a user's pick
// would emit it; the macro page tests show a shown entry is not chosen until activated.
void chooseIn(Quillmar_DlgComposite& dialog, int id, int entry) {
    auto* combo = dialog.controlAs<QComboBox>(id);
    ASSERT_NE(combo, nullptr) << id;
    ASSERT_TRUE(combo->isVisible() && combo->isEnabled()) << id;
    combo->setCurrentIndex(entry);
    emit combo->activated(entry);
}

// Capture is armed before the events, so one press and one release are read as the key to assign.
void tapKey(Quillmar_DlgComposite& dialog, int qtKey, std::uint32_t evdev) {
    testing::armKeyCapture(dialog);
    sendNativeKey(dialog, QEvent::KeyPress, qtKey, evdev);
    sendNativeKey(dialog, QEvent::KeyRelease, qtKey, evdev);
}

// Each test runs once per keyboard model; SetUp makes a simulated keyboard of that model, and
// create builds the main window on it.
class CompositeOnKeyboard : public ::testing::TestWithParam<KeyboardModel> {
protected:
    void SetUp() override {
        // A no-op handler keeps skin load failures from stopping the tests; TearDown puts back an
        // empty function.
        CBaseDialog::setSkinFailureHandler([](const std::string&) {});
        // Recording starts without delays unless a test writes "1" itself, as the worked example
        // does.
        AppProfileStore::openDefault().writeString("PROFILES", "RecordDelays", "0");
        keyboard_ = std::make_unique<sim::SimulatedKeyboard>(sim::SimOptions{GetParam()});
    }
    void TearDown() override {
        // The window goes first because it was built with keyboard_.get(), a raw pointer it must
        // not outlive. English is restored afterwards since one test switches the window to
        // Chinese.
        window_.reset();
        keyboard_.reset();
        CBaseDialog::setSkinFailureHandler({});
        overrideLanguage(kLanguageEnglish);
    }

    void create(int profile) {
        // A window of its own each time: nothing of an earlier connection counts.
        window_.reset();
        state_ = std::make_unique<AppState>();
        // The profile shortcut is pressed before the window exists, so the connection's first
        // refresh finds this profile active.
        keyboard_->pressProfileShortcut(profile);
        MainWindowSetup setup;
        setup.paths = buildPathTable(buildDataFolder(), "/usr/bin/quillmar");
        setup.namedEvents = false;
        setup.sessionWatch = false;
        window_ = testing::makeTestMainWindow(*state_, keyboard_.get(), std::move(setup));
        window_->setEndHandler([] {});
        // Waits up to 20 s each for exactly one reported connection and then for the controller to
        // show the requested profile.
        ASSERT_TRUE(window_->OnInitDialog());
        ASSERT_TRUE(waitUntil([this] { return state_->connectionReported.load() == 1; }, 20000));
        // The connection's refresh has read the keyboard's profile.
        ASSERT_TRUE(waitUntil(
            [&] { return window_->controller().context().activeProfile() == profile; }, 20000));
        // Settling before and after kCommandOpen keeps a test from clicking while the worker is
        // still busy with the connection or with that command.
        settle();
        window_->onCommand(kCommandOpen);
        settle();
    }
    void settle() {
        // Both conditions must hold at the same poll: the worker is not busy and the activity
        // indicator is hidden, within 20 s.
        ASSERT_TRUE(waitUntil(
            [this] {
                return !window_->controller().worker().busy() &&
                       !window_->controller().activity().indicator().visible();
            },
            20000));
    }
    Quillmar_DlgComposite* openDialog() {
        // Yields nullptr when no key-assignment dialog is open or when the open one is of another
        // class.
        return dynamic_cast<Quillmar_DlgComposite*>(
            window_->dialogs().openDialog(kKeyAssignmentDialog));
    }
    // A click on the key button opens the dialog; `drive` runs in it, then OK.
    void assign(int buttonId, const Drive& drive) {
        auto* button = window_->controlAs<CPngButton>(buttonId);
        ASSERT_NE(button, nullptr) << buttonId;
        // driveModal gets three callables: how to find the dialog, what to do in it, and the click
        // that opens it. The click starts the modal loop, so drive runs inside it; OK is clicked
        // only when drive has not failed fatally, and afterwards no dialog may be left open.
        testing::driveModal<Quillmar_DlgComposite>(
            [this] { return openDialog(); },
            [&](Quillmar_DlgComposite& dialog) {
                // Exactly one key-assignment dialog must be open while it is driven.
                EXPECT_EQ(window_->dialogs().openCount(kKeyAssignmentDialog), 1);
                drive(dialog);
                if (!::testing::Test::HasFatalFailure()) {
                    clickIn(dialog, kIdCompositeOk);
                }
            },
            [&] { QTest::mouseClick(button, Qt::LeftButton); });
        EXPECT_EQ(window_->dialogs().openCount(), 0);
    }
    // The main window's Apply.
    void apply() {
        // Apply is expected to be enabled because the assignment made the settings dirty; after
        // the click and settle the window must report no unsaved settings.
        auto* applyButton = window_->controlAs<CPngButton>(kIdApply);
        ASSERT_TRUE(applyButton->isEnabled());
        QTest::mouseClick(applyButton, Qt::LeftButton);
        settle();
        EXPECT_FALSE(window_->settingsDirty());
    }

    int positionOf(KeyCode key) {
        // The key's position comes from the default key table and is then used inside each
        // profile's table by entry; -1 means no position in 0..keyPositions-1 holds the key.
        const sim::FirmwareMemory memory = keyboard_->memory();
        for (int p = 0; p < GetParam().keyPositions; ++p) {
            if (keyCodeOfEntry(keyTableEntryAt(memory.defaultKeyTable, p)) == key) {
                return p;
            }
        }
        return -1;
    }
    KeyTableEntry entry(int profile, KeyCode key) {
        const int position = positionOf(key);
        EXPECT_GE(position, 0) << key;
        // keyTables holds the profiles back to back, keyTableSize elements each; profile 1 with a
        // size of 512 is the slice from element 512, 512 long.
        const sim::FirmwareMemory memory = keyboard_->memory();
        const auto size = static_cast<std::size_t>(GetParam().keyTableSize);
        return keyTableEntryAt(
            std::span(memory.keyTables).subspan(static_cast<std::size_t>(profile) * size, size),
            position);
    }
    std::vector<std::uint8_t> imageBytes(std::size_t offset, std::size_t count) {
        // Reads hold the settings image's mutex and copy the bytes out, so the result stays valid
        // after the lock is released.
        std::lock_guard lock(window_->settingsImage().mutex());
        const auto& image = window_->settingsImage().content().image;
        const auto begin = image.begin() + static_cast<std::ptrdiff_t>(offset);
        return {begin, begin + static_cast<std::ptrdiff_t>(count)};
    }
    KeyFunctionRecord record(std::size_t block, int keyIndex) {
        std::lock_guard lock(window_->settingsImage().mutex());
        return window_->settingsImage().content().record(block, static_cast<std::size_t>(keyIndex));
    }

    std::unique_ptr<AppState> state_;
    std::unique_ptr<sim::SimulatedKeyboard> keyboard_;
    std::unique_ptr<CQuillmarDlg> window_;
    // Any message box is answered (Yes) so no test can hang on one; tests check what was shown.
    MessageBoxAnswerer boxes_{true};
};

std::string modelName(const ::testing::TestParamInfo<KeyboardModel>& param) {
    // Names each instance by its model: a key table size of 512 gives "Keyboard320F", any other
    // size "Keyboard0C45".
    return param.param.keyTableSize == 512 ? "Keyboard320F" : "Keyboard0C45";
}

// Key A on profile 1: each choice made in the dialog's controls, OK, the main window's Apply.
struct KeyACase {
    std::string name;
    // When true, the case first assigns B to A and applies it, so Clear and capturing A have an
    // assignment to undo.
    bool startAssignedToB;
    Drive choose;
    KeyTableEntry entry;               // at A's place in profile 1's key table
    std::vector<std::uint8_t> record;  // image bytes 0..7 of A's record in block 1
};

// Clear and CaptureAItself expect A's entry to equal profile 0's untouched {2, 2, 0x04} and an
// all-zero record, while CaptureB gives {2, 2, 0x05} with 0x30 in record byte 4.
const KeyACase kKeyACases[] = {
    {"CaptureB",
     false,
     [](Quillmar_DlgComposite& d) { tapKey(d, Qt::Key_B, kEvB); },
     {2, 2, 0x05},
     {2, 0, 0, 0, 0x30, 0, 0, 0}},
    {"CaptureLeftShift",
     false,
     [](Quillmar_DlgComposite& d) {
         // A held Shift: a press, an auto-repeated press (last argument true) and the release; the
         // expected record holds the single code 0x2A.
         testing::armKeyCapture(d);
         sendNativeKey(d, QEvent::KeyPress, Qt::Key_Shift, kEvLeftShift);
         sendNativeKey(d, QEvent::KeyPress, Qt::Key_Shift, kEvLeftShift, true);
         sendNativeKey(d, QEvent::KeyRelease, Qt::Key_Shift, kEvLeftShift);
     },
     {2, 1, 0x02},
     {2, 0, 0, 0, 0x2A, 0, 0, 0}},
    {"MouseEntry4",
     false,
     [](Quillmar_DlgComposite& d) {
         // clickIn asserts that the list is visible and enabled, so mouse mode is switched on
         // first; entry 4 gives record bytes 0x62 and 0x01 at offsets 4 and 5.
         clickIn(d, kIdMouseMode);
         chooseIn(d, kIdMouseList, 4);
     },
     {1, 5, 0xFF},
     {2, 0, 0, 0, 0x62, 0x01, 0, 0}},
    {"Media3",
     false,
     [](Quillmar_DlgComposite& d) {
         clickIn(d, kIdPageMedia);
         chooseIn(d, kIdMediaList, 3);
     },
     {3, 0xB6, 0x00},
     {7, 0, 0, 0, 3, 0, 0, 0}},
    {"Function4",
     false,
     [](Quillmar_DlgComposite& d) {
         clickIn(d, kIdPageFunction);
         chooseIn(d, kIdFunctionList, 4);
     },
     {5, 5, 0x04},
     {8, 0, 0, 0, 4, 0, 0, 0}},
    {"Clear",
     true,
     [](Quillmar_DlgComposite& d) { clickIn(d, kIdClear); },
     {2, 2, 0x04},
     {0, 0, 0, 0, 0, 0, 0, 0}},
    {"CaptureAItself",
     true,
     [](Quillmar_DlgComposite& d) { tapKey(d, Qt::Key_A, kEvA); },
     {2, 2, 0x04},
     {0, 0, 0, 0, 0, 0, 0, 0}},
};

class KeyAOnProfile1 : public CompositeOnKeyboard {};

TEST_P(KeyAOnProfile1, EveryChoiceReachesTheKeyboardsTable) {
    for (const KeyACase& c : kKeyACases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new simulated keyboard and window, so nothing assigned or dirty in a
        // previous case carries over.
        window_.reset();
        keyboard_ = std::make_unique<sim::SimulatedKeyboard>(sim::SimOptions{GetParam()});
        create(1);
        if (c.startAssignedToB) {
            assign(kButtonA, [](Quillmar_DlgComposite& d) { tapKey(d, Qt::Key_B, kEvB); });
            apply();
            // The earlier assignment must have reached the keyboard before the case under test
            // replaces it.
            ASSERT_EQ(entry(1, kKeyA), (KeyTableEntry{2, 2, 0x05}));
        }
        assign(kButtonA, c.choose);
        EXPECT_TRUE(window_->settingsDirty());
        apply();
        EXPECT_EQ(entry(1, kKeyA), c.entry);
        EXPECT_EQ(entry(0, kKeyA), (KeyTableEntry{2, 2, 0x04})) << "profile 0 untouched";
        // Offset 64 + 8192 * 1 + 16 * 30 = 8736: block 1's record at index 30 (kKeyA), 16 bytes
        // per record, of which the first 8 are compared.
        EXPECT_EQ(imageBytes(64 + 8192 * 1 + 16 * 30, 8), c.record);
    }
    // No case showed any message box text.
    EXPECT_TRUE(boxes_.texts().empty());
}

INSTANTIATE_TEST_SUITE_P(BothControllers, KeyAOnProfile1, ::testing::Values(kModel505B, kModel7903),
                         modelName);

class GKey : public CompositeOnKeyboard {};

TEST_P(GKey, G1GivenAMacroReachesTheKeyboardAndSurvivesABackupAndRestore) {
    create(0);
    // G1 must have a position in the default table on both models, or entry would look up -1.
    ASSERT_GE(positionOf(gKeyCode(1)), 0);
    assign(kButtonG1, [](Quillmar_DlgComposite& d) {
        EXPECT_EQ(d.session().assignment().openedRecord().extra, 0x0301) << "G1's identifier";
        clickIn(d, kIdPageMacro);
        for (int i = 0; i < 3; ++i) {
            // After three adds the key ends on the third macro, whose identifier 3 shows up in the
            // record's value.
            clickIn(d, kIdMacroAdd);
        }
        std::uint64_t now = 0;
        // The test clock fixes the recorded times, a press at 10 and a release at 60; the lambda
        // captures now by reference, so each assignment moves it, and setClock({}) drops it before
        // now goes out of scope.
        d.setClock([&now] { return now; });
        clickIn(d, kIdRecord);
        now = 10;
        sendNativeKey(d, QEvent::KeyPress, Qt::Key_Q, kEvQ);
        now = 60;
        sendNativeKey(d, QEvent::KeyRelease, Qt::Key_Q, kEvQ);
        clickIn(d, kIdRecord);
        // The field's text is replaced with "3", which arrives as the record's extra.
        auto* cycles = d.controlAs<QLineEdit>(kIdCycles);
        cycles->selectAll();
        QTest::keyClicks(cycles, "3");
        d.setClock({});
    });
    apply();
    // The entry's last element is the zero-based list index (2), while the record's value is the
    // identifier (3).
    EXPECT_EQ(entry(0, gKeyCode(1)), (KeyTableEntry{5, 1, 2})) << "the third macro";
    const KeyFunctionRecord g1 = record(0, 256);
    EXPECT_EQ(g1.type, KeyFunctionType::Macro);
    EXPECT_EQ(g1.value, 3);
    EXPECT_EQ(g1.extra, 3) << "the cycle count";
    // Byte 4 of the macro area matches the number of macros in these tests: 3 here, 1 in the
    // worked example.
    EXPECT_EQ(keyboard_->memory().macroArea[4], 3);

    testing::ScratchFolder folder;
    const auto backup = folder.path() / "g1.fwc";
    // The backup is expected to return 1; factory memory then puts G1 back to {6, 0xA2, 1}, so the
    // import alone must restore the macro.
    ASSERT_EQ(window_->profileStore()->backupKeyboardToFile(backup), 1);
    keyboard_->setMemory(sim::factoryMemory(GetParam()));
    ASSERT_EQ(entry(0, gKeyCode(1)), (KeyTableEntry{6, 0xA2, 1}));
    // The import has to bring back both the key entry and the macro area byte.
    ASSERT_TRUE(window_->profileStore()->importFrom(backup));
    EXPECT_EQ(entry(0, gKeyCode(1)), (KeyTableEntry{5, 1, 2}));
    EXPECT_EQ(keyboard_->memory().macroArea[4], 3);
}

INSTANTIATE_TEST_SUITE_P(BothControllers, GKey, ::testing::Values(kModel505B, kModel7903),
                         modelName);

// "Macro1" as the English "MACRO_NEW_PREFIX" ("Macro") names the first new macro.
std::vector<std::uint8_t> workedExampleArea(bool delays) {
    // 22 fixed bytes, then 16 action bytes chosen by whether delays were recorded, then "Macro1"
    // as 16-bit little-endian characters, each ASCII byte followed by a zero.
    std::vector<std::uint8_t> area{0xAA, 0x55, 0x32, 0x00, 0x01, 0x00, 0x01, 0x00, 0,    0,   0, 0,
                                   0,    0,    0,    0,    0x12, 0x00, 0x04, 0x00, 0x01, 0x06};
    const std::vector<std::uint8_t> actions =
        delays ? std::vector<std::uint8_t>{0x0A, 0xA0, 0x02, 0x04, 0x14, 0x20, 0x02, 0x04,
                                           0x1E, 0xA0, 0x02, 0x05, 0x00, 0x20, 0x02, 0x05}
               : std::vector<std::uint8_t>{0x05, 0xA0, 0x02, 0x04, 0x05, 0x20, 0x02, 0x04,
                                           0x05, 0xA0, 0x02, 0x05, 0x00, 0x20, 0x02, 0x05};
    area.insert(area.end(), actions.begin(), actions.end());
    for (const char c : std::string("Macro1")) {
        area.push_back(static_cast<std::uint8_t>(c));
        area.push_back(0);
    }
    return area;
}

TEST_P(CompositeOnKeyboard, TheWorkedExampleRecordedInTheDialogReachesTheMacroArea) {
    for (const bool delays : {true, false}) {
        SCOPED_TRACE(delays ? "with delays" : "without delays");
        // The option is written before the window is created, so the dialog reads the value under
        // test when it opens.
        AppProfileStore::openDefault().writeString("PROFILES", "RecordDelays", delays ? "1" : "0");
        window_.reset();
        keyboard_ = std::make_unique<sim::SimulatedKeyboard>(sim::SimOptions{GetParam()});
        create(0);
        assign(kButtonQ, [](Quillmar_DlgComposite& d) {
            clickIn(d, kIdPageMacro);
            clickIn(d, kIdMacroAdd);
            EXPECT_EQ(d.controlAs<QComboBox>(kIdMacroList)->currentText().toStdString(), "Macro1");
            // Record at 900, A down at 1000, a repeat at 1050, A up at 1100, B down at 1300, B up
            // at 1600; with delays these become four actions of 100, 200, 300 and 0 ms, and the
            // repeat adds none.
            std::uint64_t now = 900;
            d.setClock([&now] { return now; });
            clickIn(d, kIdRecord);
            for (const auto& [type, key, evdev, repeat, at] :
                 {std::tuple{QEvent::KeyPress, Qt::Key_A, kEvA, false, 1000},
                  std::tuple{QEvent::KeyPress, Qt::Key_A, kEvA, true, 1050},
                  std::tuple{QEvent::KeyRelease, Qt::Key_A, kEvA, false, 1100},
                  std::tuple{QEvent::KeyPress, Qt::Key_B, kEvB, false, 1300},
                  std::tuple{QEvent::KeyRelease, Qt::Key_B, kEvB, false, 1600}}) {
                now = static_cast<std::uint64_t>(at);
                // true means the dialog took the event; the macro page tests show a media key
                // returning false.
                EXPECT_TRUE(sendNativeKey(d, type, key, evdev, repeat)) << "swallowed";
            }
            clickIn(d, kIdRecord);
            d.setClock({});
        });
        apply();
        const std::vector<std::uint8_t> expected = workedExampleArea(delays);
        const sim::FirmwareMemory memory = keyboard_->memory();
        // Only the first expected.size() bytes are compared, so the area may be longer.
        ASSERT_GE(memory.macroArea.size(), expected.size());
        EXPECT_EQ(std::vector<std::uint8_t>(
                      memory.macroArea.begin(),
                      memory.macroArea.begin() + static_cast<std::ptrdiff_t>(expected.size())),
                  expected);
        // Q (0x10) plays the first macro, list index 0.
        EXPECT_EQ(entry(0, 0x10), (KeyTableEntry{5, 1, 0}));
    }
}

TEST_P(CompositeOnKeyboard, AReusedIdentifierReleasesTheKeyOfTheDeletedMacro) {
    create(0);
    // C plays the second of three macros.
    assign(kButtonC, [](Quillmar_DlgComposite& d) {
        clickIn(d, kIdPageMacro);
        for (int i = 0; i < 3; ++i) {
            clickIn(d, kIdMacroAdd);
        }
        // Index 1 is the second macro, identifier 2, as the asserts after Apply confirm.
        d.controlAs<QComboBox>(kIdMacroList)->setCurrentIndex(1);
    });
    apply();
    ASSERT_EQ(entry(0, 0x2E), (KeyTableEntry{5, 1, 1}));
    ASSERT_EQ(record(0, 0x2E).value, 2);

    // In D's dialog the macro C uses is deleted, which the answerer confirms with Yes, and the
    // next Add takes the freed identifier 2.
    assign(kButtonD, [](Quillmar_DlgComposite& d) {
        clickIn(d, kIdPageMacro);
        d.controlAs<QComboBox>(kIdMacroList)->setCurrentIndex(1);
        clickIn(d, kIdMacroDelete);
        clickIn(d, kIdMacroAdd);
        EXPECT_EQ(d.session().macroEditor().selectedBlock()->identifier, 2);
    });
    EXPECT_EQ(
        boxes_.texts(),
        std::vector<std::string>{
            "Keys use this macro. Delete it anyway? Those keys get their default function back."});
    apply();
    // C has lost its macro and is back to its default entry; D has list index 2 because the new
    // macro sits third, and there are still three macros.
    EXPECT_EQ(entry(0, 0x2E), (KeyTableEntry{2, 2, 0x06})) << "C is Default again";
    EXPECT_EQ(entry(0, 0x20), (KeyTableEntry{5, 1, 2})) << "the new 2 is third";
    EXPECT_EQ(keyboard_->memory().macroArea[4], 3);
}

TEST_P(CompositeOnKeyboard, TheOpenDialogFollowsTheLanguageAndGoesWithTheKeyboard) {
    create(1);
    testing::driveModal<Quillmar_DlgComposite>(
        [this] { return openDialog(); },
        [&](Quillmar_DlgComposite& d) {
            // The captured B is never confirmed: detaching later closes the dialog, and nothing is
            // stored.
            tapKey(d, Qt::Key_B, kEvB);
            // The open dialog relabels itself on each language command, and its title keeps the
            // key name A.
            window_->onCommand(kCommandLanguageChinese);
            EXPECT_EQ(d.controlAs<CPngButton>(kIdPageSingleKey)->text(),
                      QString::fromUtf8("单键设置"));
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8("按键设置 \u2014 A"));
            window_->onCommand(kCommandLanguageEnglish);
            EXPECT_EQ(d.controlAs<CPngButton>(kIdPageSingleKey)->text(), QStringLiteral("Key"));
            // Detaching closes the dialog without OK, so A keeps its Default record and the
            // settings stay clean.
            window_->keyboardDetached();
            EXPECT_FALSE(d.isVisible());
        },
        [&] { QTest::mouseClick(window_->controlAs<CPngButton>(kButtonA), Qt::LeftButton); });
    EXPECT_EQ(window_->dialogs().openCount(), 0);
    EXPECT_EQ(record(1, kKeyA).type, KeyFunctionType::Default) << "nothing stored";
    EXPECT_FALSE(window_->settingsDirty());
}

INSTANTIATE_TEST_SUITE_P(BothControllers, CompositeOnKeyboard,
                         ::testing::Values(kModel505B, kModel7903), modelName);

}  // namespace
}  // namespace quillmar
