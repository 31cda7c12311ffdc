// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window driven by control id against the simulated keyboard and its trace, for both
// controllers: Apply, the report rate, the profile buttons with their question, Restore defaults,
// the keyboard's own profile events, a keyboard that never answers, the dialogs and the names a
// screen reader reads.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <set>

#include "config/language.h"
#include "desktop/lighting_panel/lighting_panel_ids.h"
#include "desktop/main_window/key_map.h"
#include "desktop/main_window/main_window_ids.h"
#include "qt/main_window/quillmar_dlg.h"
#include "sim/simulated_keyboard.h"
#include "store/user_folder.h"
#include "tests/qt/support/message_box_answerer.h"
#include "tests/qt/support/test_main_window.h"
#include "tests/qt/support/ui_test_support.h"

namespace quillmar {
namespace {

using testing::MessageBoxAnswerer;

using testing::buildDataFolder;
using testing::waitUntil;

// The main window's picture buttons by id; a wrong id fails the test with the id's name.
#define BUTTON(id) FIND_CONTROL(CPngButton, *window_, id)

// The Q key in three forms: its button id in the window, its record index within a settings block,
// and its HID usage in the keyboard's table (0x14 Q, 0x1A W).
constexpr int kQButton = 1044;
constexpr std::size_t kQIndex = 0x10;
constexpr std::uint8_t kUsageQ = 0x14;
constexpr std::uint8_t kUsageW = 0x1A;

// A record that makes a key send one key code; the tests use singleKey(0x11), which their comments
// read as W.
KeyFunctionRecord singleKey(int code) {
    KeyFunctionRecord record;
    record.type = KeyFunctionType::SingleKey;
    record.value = code;
    return record;
}

// The key table is a run of three-byte entries; returns the entry number of the first that is 2,
// 2, usage, or -1. A match in bytes 9 to 11 returns 3. A trailing piece shorter than three bytes
// is never read.
std::ptrdiff_t positionOf(const std::vector<std::uint8_t>& table, std::uint8_t usage) {
    for (std::size_t i = 0; i + 2 < table.size(); i += 3) {
        if (table[i] == 2 && table[i + 1] == 2 && table[i + 2] == usage) {
            return static_cast<std::ptrdiff_t>(i / 3);
        }
    }
    return -1;
}

// Each test runs once per keyboard model, that is, once per controller.
class MainWindowFlows : public ::testing::TestWithParam<KeyboardModel> {
protected:
    void SetUp() override {
        CBaseDialog::setSkinFailureHandler([](const std::string&) {});
        keyboard_ = std::make_unique<sim::SimulatedKeyboard>(sim::SimOptions{GetParam()});
    }
    // The window goes before the keyboard because it was given the keyboard's raw pointer. Message
    // boxes a failed test left open are closed and the events processed, so none carries into the
    // next test.
    void TearDown() override {
        window_.reset();
        keyboard_.reset();
        CBaseDialog::setSkinFailureHandler({});
        overrideLanguage(kLanguageEnglish);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr) {
                box->close();
            }
        }
        QApplication::processEvents();
    }

    // The window, connected to the keyboard on `profile`, the refresh done, the window open.
    void create(int profile) {
        // Selecting the profile on the simulated keyboard before the window exists makes the
        // window start on it; pressing 3 selects no profile, as the profile events test shows.
        keyboard_->pressProfileShortcut(profile);
        MainWindowSetup setup;
        setup.paths = buildPathTable(buildDataFolder(), "/usr/bin/quillmar");
        setup.namedEvents = false;
        setup.sessionWatch = false;
        window_ = testing::makeTestMainWindow(state_, keyboard_.get(), std::move(setup));
        window_->setEndHandler([this] { ++ends_; });
        ASSERT_TRUE(window_->OnInitDialog());
        // Waits up to 20000 ms for the first connection report.
        ASSERT_TRUE(waitUntil([this] { return state_.connectionReported.load() == 1; }, 20000));
        settle();
        state_.connectionReported = 1;
        window_->onCommand(kCommandOpen);
        settle();
        // The trace is cleared so each test sees only the reports its own actions send, which is
        // why tests can expect BeginConfig first.
        keyboard_->trace().clear();
    }
    // Until the keyboard worker is idle and the busy indicator gone.
    void settle() {
        // Waits for both the worker and the busy indicator, as they are separate states the tests
        // check.
        ASSERT_TRUE(waitUntil(
            [this] {
                return !window_->controller().worker().busy() &&
                       !window_->controller().activity().indicator().visible();
            },
            20000));
    }
    // A disabled button would ignore the click and the test would then wait on nothing, so it
    // fails here with the button's name instead.
    void click(CPngButton* button) {
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // What a key-assignment dialog does when it is applied.
    void editRecord(int block, std::size_t keyIndex, const KeyFunctionRecord& record) {
        {
            std::lock_guard lock(window_->settingsImage().mutex());
            window_->settingsImage().content().setRecord(static_cast<std::size_t>(block), keyIndex,
                                                         record);
        }
        window_->keyEdited();
    }
    // Reads under the same mutex and returns a copy.
    KeyFunctionRecord record(int block, std::size_t keyIndex) {
        std::lock_guard lock(window_->settingsImage().mutex());
        return window_->settingsImage().content().record(static_cast<std::size_t>(block), keyIndex);
    }
    std::size_t tableSize() const { return static_cast<std::size_t>(GetParam().keyTableSize); }
    // Copies the keyboard's memory and cuts out one profile's key table: profile p covers bytes
    // p*N to (p+1)*N of keyTables, N being the model's table size.
    std::vector<std::uint8_t> table(int profile) {
        const sim::FirmwareMemory memory = keyboard_->memory();
        const auto begin =
            memory.keyTables.begin() +
            static_cast<std::ptrdiff_t>(static_cast<std::size_t>(profile) * tableSize());
        return {begin, begin + static_cast<std::ptrdiff_t>(tableSize())};
    }
    // Byte 3 of each sent report is the opcode that the tests compare with the kOp constants.
    std::vector<std::uint8_t> opcodes() {
        std::vector<std::uint8_t> ops;
        for (const Report& report : keyboard_->trace().sent()) {
            ops.push_back(report[3]);
        }
        return ops;
    }
    // The active profile as the keyboard holds it, not as the window shows it.
    int activeProfileOfKeyboard() {
        return keyboard_->memory().deviceInfo[kDeviceInfoActiveProfile];
    }

    AppState state_;
    std::unique_ptr<sim::SimulatedKeyboard> keyboard_;
    std::unique_ptr<CQuillmarDlg> window_;
    int ends_ = 0;
};

// Apply writes the macro area and the whole of profile 1's key table in 56-byte chunks between
// BeginConfig and EndConfig, rewrites the profile cache, and clears the unapplied state.
TEST_P(MainWindowFlows, ApplySendsTheChangedKeyInOneGroupAndDisablesApply) {
    create(1);
    const auto cache = profileCachePath(buildDataFolder());
    const std::vector<std::uint8_t> before = table(1);
    editRecord(1, kQIndex, singleKey(0x11));  // Q gives W
    EXPECT_TRUE(window_->settingsDirty());
    EXPECT_TRUE(BUTTON(kIdApply)->isEnabled());
    const auto cacheTime = std::filesystem::last_write_time(cache);

    click(BUTTON(kIdApply));
    settle();

    const std::vector<Report> sent = keyboard_->trace().sent();
    // Rounds up: a table of 392 bytes gives (392+55)/56 = 7 chunks.
    const std::size_t chunks = (tableSize() + 55) / 56;  // 7 or 10
    ASSERT_EQ(sent.size(), chunks + 3);
    EXPECT_EQ(sent[0][3], kOpBeginConfig);
    EXPECT_EQ(sent[1][3], kOpWriteMacroArea);
    for (std::size_t i = 0; i < chunks; ++i) {
        EXPECT_EQ(sent[2 + i][3], kOpWriteKeyTable);
        // Chunk i writes at profile 1's table start plus 56*i.
        EXPECT_EQ(reportOffset(sent[2 + i]), tableSize() * 1 + 56 * i);
    }
    EXPECT_EQ(sent.back()[3], kOpEndConfig);
    std::vector<std::uint8_t> expected = before;
    // The expected table is the old one with only the usage byte of Q's entry, the third of its
    // three, changed to W.
    const std::ptrdiff_t q = positionOf(before, kUsageQ);
    ASSERT_GE(q, 0);
    expected[static_cast<std::size_t>(3 * q + 2)] = kUsageW;
    EXPECT_EQ(table(1), expected);
    // GE rather than GT, so a rewrite within the file system's time resolution still passes.
    EXPECT_GE(std::filesystem::last_write_time(cache), cacheTime);
    EXPECT_EQ(readProfileFile(cache)->record(1, kQIndex), singleKey(0x11));
    EXPECT_FALSE(window_->settingsDirty());
    EXPECT_FALSE(BUTTON(kIdApply)->isEnabled());
    EXPECT_TRUE(BUTTON(kQButton)->checkedState());  // lit: it has an assignment
}

// An edit is pending, yet only BeginConfig, one parameter write and EndConfig go out: the rate is
// written alone and the key edit stays unapplied.
TEST_P(MainWindowFlows, ReportRate1000HzIsOneParameterWrite) {
    create(1);
    editRecord(1, kQIndex, singleKey(0x11));
    click(BUTTON(kIdReport4));
    settle();
    const std::vector<Report> sent = keyboard_->trace().sent();
    ASSERT_EQ(sent.size(), 3U);
    EXPECT_EQ(sent[0][3], kOpBeginConfig);
    EXPECT_EQ(std::vector<std::uint8_t>(sent[1].begin(), sent[1].begin() + 9),
              (std::vector<std::uint8_t>{0x04, 0x39, 0x00, 0x06, 0x01, 0x2F, 0x00, 0x00, 0x03}));
    EXPECT_EQ(sent[2][3], kOpEndConfig);
    EXPECT_TRUE(window_->settingsDirty());
    EXPECT_TRUE(BUTTON(kIdReport4)->checkedState());
    EXPECT_FALSE(BUTTON(kIdReport1)->checkedState());
}

// Answering No drops the edit: the settings image is back to the cache read before it, no key
// table is written, and the keyboard still switches to profile 3 (index 2).
TEST_P(MainWindowFlows, ProfileThreeWithUnappliedEditsAnsweredNo) {
    create(1);
    const std::optional<ImageContent> cached = readProfileFile(profileCachePath(buildDataFolder()));
    ASSERT_TRUE(cached);
    editRecord(1, kQIndex, singleKey(0x11));
    MessageBoxAnswerer answerer(false);
    click(BUTTON(kIdProfile3));
    settle();
    EXPECT_EQ(answerer.texts(),
              (std::vector<std::string>{"This profile has changes that were not applied. Apply "
                                        "them before switching profiles?"}));
    {
        std::lock_guard lock(window_->settingsImage().mutex());
        EXPECT_EQ(window_->settingsImage().content().image, cached->image);
    }
    const std::vector<std::uint8_t> ops = opcodes();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), kOpWriteKeyTable), 0);
    const std::vector<Report> sent = keyboard_->trace().sent();
    const auto write = std::find_if(sent.begin(), sent.end(),
                                    [](const Report& r) { return r[3] == kOpWriteDeviceInfo; });
    ASSERT_NE(write, sent.end());
    // The device info bytes start at offset 8 of the report.
    EXPECT_EQ((*write)[8 + kDeviceInfoActiveProfile], 2);
    EXPECT_EQ(activeProfileOfKeyboard(), 2);
    EXPECT_TRUE(BUTTON(kIdProfile3)->checkedState());
    EXPECT_FALSE(BUTTON(kIdProfile2)->checkedState());
    EXPECT_FALSE(window_->settingsDirty());
}

// Yes applies first: every key table write comes before the device info write that switches the
// profile.
TEST_P(MainWindowFlows, ProfileThreeWithUnappliedEditsAnsweredYesAppliesFirst) {
    create(1);
    editRecord(1, kQIndex, singleKey(0x11));
    MessageBoxAnswerer answerer(true);
    click(BUTTON(kIdProfile3));
    settle();
    const std::vector<std::uint8_t> ops = opcodes();
    ASSERT_GE(ops.size(), 4U);
    EXPECT_EQ(ops[0], kOpBeginConfig);
    EXPECT_EQ(ops[1], kOpWriteMacroArea);
    const auto lastTable = std::find(ops.rbegin(), ops.rend(), kOpWriteKeyTable);
    const auto infoWrite = std::find(ops.begin(), ops.end(), kOpWriteDeviceInfo);
    ASSERT_NE(infoWrite, ops.end());
    EXPECT_LT(ops.rend() - lastTable, infoWrite - ops.begin() + 1);
    // W's usage in profile 1's table shows the edit reached the keyboard.
    EXPECT_GE(positionOf(table(1), kUsageW), 0);
    EXPECT_EQ(activeProfileOfKeyboard(), 2);
    EXPECT_FALSE(window_->settingsDirty());
}

// A failed apply after Yes keeps the keyboard on profile 2 (index 1) and the edit pending, and a
// second message says why.
TEST_P(MainWindowFlows, ProfileThreeAnsweredYesWhileApplyFailsDoesNotSwitch) {
    create(1);
    editRecord(1, kQIndex, singleKey(0x11));
    sim::FaultPlan plan;
    plan.skipReports = 2;
    // More failing writes than the apply sends, so it cannot succeed.
    plan.failWrites = 1000;
    keyboard_->setFaultPlan(plan);
    MessageBoxAnswerer answerer(true);
    click(BUTTON(kIdProfile3));
    settle();
    // The faults are removed once the attempt is over, so nothing sent later fails.
    keyboard_->setFaultPlan({});
    // The question is the first text; the failure notice may arrive after the worker settles,
    // hence the wait for the second.
    ASSERT_TRUE(waitUntil([&] { return answerer.texts().size() == 2; }));
    EXPECT_EQ(answerer.texts()[1],
              "Your changes could not be written to the keyboard, so the profile was not switched. "
              "The changes are kept; click Apply to try again.");
    EXPECT_EQ(activeProfileOfKeyboard(), 1);
    EXPECT_TRUE(BUTTON(kIdProfile2)->checkedState());
    EXPECT_FALSE(BUTTON(kIdProfile3)->checkedState());
    EXPECT_TRUE(window_->settingsDirty());
    EXPECT_TRUE(BUTTON(kIdApply)->isEnabled());
}

// Two edits are applied first so the table differs from the default; Restore defaults then empties
// every key record, marks each record of block 0 Default, writes the keyboard's default table and
// resets the rate to Report1.
TEST_P(MainWindowFlows, RestoreDefaultsGivesTheKeyboardItsDefaultTable) {
    create(0);
    editRecord(0, kQIndex, singleKey(0x11));
    editRecord(0, 258, singleKey(0x10));  // G3
    click(BUTTON(kIdApply));
    settle();
    // Without this the final comparison with the default table could hold even if nothing were
    // written.
    ASSERT_NE(table(0), keyboard_->memory().defaultKeyTable);
    MessageBoxAnswerer answerer(true);
    click(BUTTON(kIdDefault));
    settle();
    EXPECT_EQ(
        answerer.texts(),
        (std::vector<std::string>{"Restore every key of this profile to its default function?"}));
    for (const KeyButtonEntry& entry : mainKeyTable()) {
        EXPECT_EQ(record(0, static_cast<std::size_t>(keyIndexOf(entry.code))), KeyFunctionRecord{});
    }
    // The nine G-key records start at kFirstGKeyIndex.
    for (std::size_t n = 0; n < 9; ++n) {
        EXPECT_EQ(record(0, kFirstGKeyIndex + n), KeyFunctionRecord{});
    }
    for (std::size_t i = 0; i < kKeyFunctionRecordsPerBlock; ++i) {
        EXPECT_EQ(record(0, i).type, KeyFunctionType::Default) << i;
    }
    EXPECT_EQ(table(0), keyboard_->memory().defaultKeyTable);
    EXPECT_FALSE(window_->settingsDirty());
    EXPECT_FALSE(BUTTON(kQButton)->checkedState());
    EXPECT_FALSE(BUTTON(1002)->checkedState());
    EXPECT_TRUE(BUTTON(kIdReport1)->checkedState());
}

// Changes made on the keyboard itself are followed without a click: the window reloads the profile
// the shortcut picks and, for shortcut 3, shows the no-profile notice.
TEST_P(MainWindowFlows, TheKeyboardsProfileEventsAreFollowed) {
    create(0);
    // 0x0403: the keyboard's shortcut selected profile 2, whose Q is disabled.
    sim::FirmwareMemory memory = keyboard_->memory();
    const std::ptrdiff_t q = positionOf(table(2), kUsageQ);
    ASSERT_GE(q, 0);
    // Zeroing all three bytes of Q's entry in profile 2's table, which starts at 2*N, makes the
    // window read Q as disabled.
    std::fill_n(memory.keyTables.begin() +
                    static_cast<std::ptrdiff_t>(2 * tableSize() + static_cast<std::size_t>(3 * q)),
                3, 0);
    keyboard_->setMemory(memory);
    keyboard_->pressProfileShortcut(2);
    // No click is made: the window must notice the shortcut on its own.
    ASSERT_TRUE(waitUntil([this] { return BUTTON(kIdProfile3)->checkedState(); }, 20000));
    settle();
    EXPECT_EQ(state_.activeProfile.load(), 2);
    EXPECT_EQ(record(2, kQIndex).type, KeyFunctionType::Disabled);
    // A disabled key counts as an assignment, so Q is lit.
    EXPECT_TRUE(BUTTON(kQButton)->checkedState());
    EXPECT_FALSE(FIND_CONTROL(QLabel, *window_, kIdNoProfileNotice)->isVisible());

    // 0x0402: no profile.
    keyboard_->pressProfileShortcut(3);
    auto* notice = FIND_CONTROL(QLabel, *window_, kIdNoProfileNotice);
    ASSERT_TRUE(waitUntil([&] { return notice->isVisible(); }, 20000));
    settle();
    EXPECT_EQ(notice->text().toStdString(),
              "Note: no profile is selected on the keyboard, so its settings can't be changed now. "
              "Please choose a profile.");
    EXPECT_FALSE(BUTTON(kIdProfile1)->checkedState());
    EXPECT_FALSE(BUTTON(kIdProfile2)->checkedState());
    EXPECT_FALSE(BUTTON(kIdProfile3)->checkedState());
    // The panel keeps 3 as its profile, and the lighting switch is hidden while no profile is
    // selected.
    EXPECT_EQ(window_->panel().panelProfile(), 3);
    EXPECT_FALSE(FIND_CONTROL(QWidget, *window_, lighting_id::kLightingSwitch)->isVisible());
}

// Replies are dropped so the Apply job never finishes; the event loop must still run, device
// controls are disabled but key buttons are not, and Close still ends the program.
TEST_P(MainWindowFlows, AKeyboardThatNeverAnswersLeavesTheWindowResponsive) {
    create(0);
    editRecord(0, kQIndex, singleKey(0x11));
    sim::FaultPlan plan;
    plan.dropReplies = 1000000;
    keyboard_->setFaultPlan(plan);
    click(BUTTON(kIdApply));
    // Checked right after the click: the job is already in the worker.
    ASSERT_TRUE(window_->controller().worker().busy());
    // The event loop keeps running while the job waits: a 10 ms timer keeps ticking, and the
    // busy indicator shows one picture after another.
    int ticks = 0;
    QTimer counter;
    QObject::connect(&counter, &QTimer::timeout, [&] { ++ticks; });
    counter.start(10);
    std::set<int> frames;
    ASSERT_TRUE(waitUntil(
        [&] {
            frames.insert(window_->widgets().busyFrameShown());
            // At least four different busy frames and twenty ticks of the 10 ms timer, so about
            // 200 ms of a live event loop.
            return frames.size() >= 4 && ticks >= 20;
        },
        20000));
    EXPECT_TRUE(window_->controller().worker().busy());
    EXPECT_TRUE(FIND_CONTROL(QWidget, *window_, kIdBusy)->isVisible());
    EXPECT_FALSE(BUTTON(kIdApply)->isEnabled());
    EXPECT_FALSE(BUTTON(kIdProfile2)->isEnabled());
    EXPECT_FALSE(BUTTON(kIdReport2)->isEnabled());
    // Key buttons stay usable while busy, unlike Apply, the profile and the report rate buttons.
    EXPECT_TRUE(BUTTON(kQButton)->isEnabled());
    // Exit while the job waits: the edit is not applied yet, so the user is asked; No ends the
    // job, the threads are joined, the program ends.
    MessageBoxAnswerer no(false);
    click(BUTTON(kIdClose));
    EXPECT_EQ(no.texts(), std::vector<std::string>{"Apply your changes to the keyboard?"});
    EXPECT_EQ(ends_, 1);
    // The waiting job is told to stop rather than completed.
    EXPECT_TRUE(window_->controller().worker().stopping());
}

// OK applies and hides the window, but not when the keyboard did not take the edits: the window
// stays with the edits unapplied, and a message says why.
TEST_P(MainWindowFlows, OkWhoseApplyFailsKeepsTheWindowAndSaysWhy) {
    // The first OK meets a refused macro area and leaves the window up; the fault plan stays set,
    // yet the second OK is expected to go through.
    create(0);
    editRecord(0, kQIndex, singleKey(0x11));
    keyboard_->setFaultPlan({.skipReports = 1, .errorReplies = 1});  // the macro area is refused
    MessageBoxAnswerer ok(true);
    window_->onCommand(IDOK_CONTROL);
    settle();
    // The message can come after the worker settles, so the test waits for it.
    ASSERT_TRUE(waitUntil([&] { return !ok.texts().empty(); }, 20000));
    EXPECT_EQ(ok.texts().front(),
              "Your changes could not be written to the keyboard: the keyboard did not take the "
              "macros. They are kept; please check the cable and click Apply to try again.");
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(window_->settingsDirty());
    EXPECT_TRUE(BUTTON(kIdApply)->isEnabled());

    // Once the keyboard takes them, OK hides the window.
    window_->onCommand(IDOK_CONTROL);
    settle();
    EXPECT_FALSE(window_->settingsDirty());
    EXPECT_FALSE(window_->isVisible());
}

// /Kill from a second start (and the signals) can't ask: the program ends without a question.
TEST_P(MainWindowFlows, KillWithUnappliedEditsEndsWithoutAsking) {
    // Even with an answerer ready to say Yes, no question is shown and the end handler runs once.
    create(0);
    editRecord(0, kQIndex, singleKey(0x11));
    MessageBoxAnswerer answerer(true);
    window_->shutdown();
    EXPECT_EQ(ends_, 1);
    EXPECT_TRUE(answerer.texts().empty());
}

// Names each instance by vendor and product ids, using only letters, digits and underscores as
// gtest parameter names require, so the two models' results can be told apart.
INSTANTIATE_TEST_SUITE_P(BothControllers, MainWindowFlows,
                         ::testing::Values(kModel7903, kModel505B),
                         [](const ::testing::TestParamInfo<KeyboardModel>& model) {
                             return model.param.vendorId == 0x0C45 ? std::string("C45_7903")
                                                                   : std::string("320F_505B");
                         });

}  // namespace
}  // namespace quillmar
