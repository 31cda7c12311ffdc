// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's controls that show a state or can't be used: the lock indicators, D1..D6,
// the report-rate buttons in the no-profile state, controls the skin has no place for, and the
// arrows beside the layer switches.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QMessageBox>
#include <QTest>
#include <fstream>
#include <sstream>

#include "config/app_profile_store.h"
#include "config/language.h"
#include "desktop/main_window/key_map.h"
#include "desktop/main_window/main_window_ids.h"
#include "device/command_set.h"
#include "qt/kit/qt_text.h"
#include "qt/kit/ui_ids.h"
#include "qt/main_window/quillmar_dlg.h"
#include "sim/simulated_keyboard.h"
#include "tests/qt/support/test_main_window.h"
#include "tests/qt/support/ui_test_support.h"

namespace quillmar {
namespace {

using testing::buildDataFolder;
using testing::waitUntil;

// Looks up a window control by id as a CPngButton through FIND_CONTROL on *window_, so it can only
// be used after create() has built the window.
#define BUTTON(id) FIND_CONTROL(CPngButton, *window_, id)

// Control id of the F1 key in these tests: the layer test expects it enabled on layer 0 only, and
// the skin test expects it disabled once KEY_03B is gone from the skin.
constexpr int kF1 = 1010;

// A copy of the build's data folder whose main skin lacks these keys.
std::filesystem::path dataWithout(const std::filesystem::path& into,
                                  const std::vector<std::string>& keys) {
    // No overwrite option is given, so `into` must not already hold files of the same names; a
    // clash makes std::filesystem::copy throw.
    std::filesystem::copy(buildDataFolder(), into, std::filesystem::copy_options::recursive);
    const std::filesystem::path skin = into / "Skins" / "Main.ini";
    std::ifstream in(skin, std::ios::binary);
    std::ostringstream kept;
    std::string line;
    // Reads the skin line by line; std::getline strips only '\n', so a CRLF line keeps its '\r'
    // and is written back unchanged apart from the key filter.
    while (std::getline(in, line)) {
        bool dropped = false;
        for (const std::string& key : keys) {
            // rfind(key + "=", 0) == 0 is a prefix test: with key FUNC_REPORT2 the line
            // "FUNC_REPORT2=..." is dropped, while "FUNC_REPORT20=..." or an indented "
            // FUNC_REPORT2=..." is kept.
            dropped = dropped || line.rfind(key + "=", 0) == 0;
        }
        if (!dropped) {
            kept << line << '\n';
        }
    }
    // The input stream is closed before the same file is opened with trunc for writing.
    in.close();
    // The temporary ofstream is destroyed at the end of this statement, so the shortened skin is
    // flushed and closed before the path is returned.
    std::ofstream(skin, std::ios::binary | std::ios::trunc) << kept.str();
    return into;
}

// Each test builds its own simulated keyboard in SetUp and its window through create(); TearDown
// takes them down and resets the shared state that tests change.
class WindowControls : public ::testing::Test {
protected:
    void SetUp() override {
        // A no-op handler keeps skin failures from interrupting the tests; TearDown puts back an
        // empty handler.
        CBaseDialog::setSkinFailureHandler([](const std::string&) {});
        keyboard_ = std::make_unique<sim::SimulatedKeyboard>();
    }
    void TearDown() override {
        // The window is destroyed before the keyboard, because create() hands it keyboard_.get()
        // as a raw pointer.
        window_.reset();
        keyboard_.reset();
        CBaseDialog::setSkinFailureHandler({});
        // The stored Flip is set back to "0", so the layer test that stores "1" does not change
        // the starting layer of later tests.
        AppProfileStore::openDefault().writeString(AppProfileStore::kProfilesSection, "Flip", "0");
        // Any message box left open by a test is closed, and the pending events are processed
        // before the next test starts.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr) {
                box->close();
            }
        }
        QApplication::processEvents();
    }
    void create(const std::filesystem::path& programFolder = buildDataFolder()) {
        // Presses profile shortcut 0 on the simulated keyboard before the window exists, so every
        // window connects to the same on-board profile.
        keyboard_->pressProfileShortcut(0);
        MainWindowSetup setup;
        setup.paths = buildPathTable(programFolder, "/usr/bin/quillmar");
        setup.namedEvents = false;
        setup.sessionWatch = false;
        window_ = testing::makeTestMainWindow(state_, keyboard_.get(), std::move(setup));
        ASSERT_TRUE(window_->OnInitDialog());
        // Waits up to 20000 ms until exactly one connection has been reported; a second report or
        // none fails the test here.
        ASSERT_TRUE(waitUntil([this] { return state_.connectionReported.load() == 1; }, 20000));
        settle();
        // After the open command settles, the trace is cleared, so tests see only the reports that
        // their own actions send.
        window_->onCommand(kCommandOpen);
        settle();
        keyboard_->trace().clear();
    }
    void settle() {
        // Idle means the controller's worker is not busy and its activity indicator is hidden. An
        // ASSERT inside this void helper ends only the helper on timeout, not the calling test.
        ASSERT_TRUE(waitUntil(
            [this] {
                return !window_->controller().worker().busy() &&
                       !window_->controller().activity().indicator().visible();
            },
            20000));
    }
    // Counts the sent reports whose byte 3, the opcode position these tests read, is
    // kOpWriteParameters; a trace of five reports with two parameter writes gives 2.
    std::size_t parameterWrites() {
        std::size_t writes = 0;
        for (const Report& report : keyboard_->trace().sent()) {
            writes += report[3] == kOpWriteParameters ? 1U : 0U;
        }
        return writes;
    }

    AppState state_;
    std::unique_ptr<sim::SimulatedKeyboard> keyboard_;
    std::unique_ptr<CQuillmarDlg> window_;
};

// Each lock indicator must be disabled, unfocusable, named for a screen reader and reported with
// the Graphic role.
TEST_F(WindowControls, LockIndicatorsAreIndicatorsNotButtons) {
    create();
    const std::pair<int, const char*> indicators[] = {{kIdLockCaps, "Caps Lock indicator"},
                                                      {kIdLockNum, "Num Lock indicator"},
                                                      {kIdLockScroll, "Scroll Lock indicator"},
                                                      {kIdLockAb, "AB indicator"}};
    for (const auto& [id, name] : indicators) {
        CPngButton* indicator = BUTTON(id);
        EXPECT_FALSE(indicator->isEnabled()) << id;
        EXPECT_EQ(indicator->focusPolicy(), Qt::NoFocus) << id;
        EXPECT_EQ(indicator->accessibleName().toStdString(), name) << id;
        // A screen reader hears a picture, not a button that cannot be pressed.
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(indicator);
        ASSERT_NE(access, nullptr) << id;
        EXPECT_EQ(access->role(), QAccessible::Graphic) << id;
    }
    // The layer display and the version control are also reported as pictures rather than buttons.
    for (const int id : {kIdFlip0, kIdVersion}) {
        EXPECT_EQ(QAccessible::queryAccessibleInterface(BUTTON(id))->role(), QAccessible::Graphic)
            << id;
    }
    // The Caps Lock key keeps its own name; the indicator no longer repeats it.
    EXPECT_NE(BUTTON(1069)->accessibleName(), BUTTON(kIdLockCaps)->accessibleName());
    // A job's end does not enable them.
    window_->onCommand(kIdReport2);
    settle();
    EXPECT_FALSE(BUTTON(kIdLockCaps)->isEnabled());
}

TEST_F(WindowControls, DKeysStayDisabledOnBothLayersAndSayWhy) {
    create();
    const QString why = qText(text("MAIN_D_KEY_UNUSED"));
    // Walks layer 0 and then layer 1; kIdFlip1 is pressed only when the current layer differs, and
    // the ASSERT confirms that the press reached the wanted layer.
    for (const int flip : {0, 1}) {
        if (window_->flipState() != flip) {
            window_->onCommand(kIdFlip1);
        }
        ASSERT_EQ(window_->flipState(), flip);
        for (int i = 0; i < kDKeyCount; ++i) {
            CPngButton* key = BUTTON(kFirstDKeyId + i);
            EXPECT_FALSE(key->isEnabled()) << flip << " " << i;
            EXPECT_EQ(key->accessibleDescription(), why) << i;
            EXPECT_EQ(key->toolTip(), why) << i;
        }
        // Unlike the D keys, F1 follows the layer: enabled on layer 0, disabled on layer 1.
        EXPECT_EQ(BUTTON(kF1)->isEnabled(), flip == 0);
    }
    // A command for the first D key must send no report at all, not even a read.
    window_->onCommand(kFirstDKeyId);
    settle();
    EXPECT_TRUE(keyboard_->trace().sent().empty());
}

TEST_F(WindowControls, InTheNoProfileStateTheReportRateButtonsAgreeWithTheNotice) {
    create();
    // Profile shortcut 3 brings up the no-profile notice; the wait confirms that it is shown
    // before the buttons are checked.
    keyboard_->pressProfileShortcut(3);
    QWidget* notice = window_->control(kIdNoProfileNotice);
    ASSERT_TRUE(waitUntil([&] { return notice->isVisible(); }, 20000));
    settle();
    for (const int id : {kIdReport1, kIdReport2, kIdReport3, kIdReport4, kIdDefault}) {
        EXPECT_FALSE(BUTTON(id)->isEnabled()) << id;
    }
    // Profile buttons stay usable, since choosing a profile is the only way out of this state.
    EXPECT_TRUE(BUTTON(kIdProfile2)->isEnabled()) << "a profile can be chosen";
    keyboard_->trace().clear();
    window_->onCommand(kIdReport3);
    settle();
    EXPECT_EQ(parameterWrites(), 0U) << "nothing is written while nothing can be changed";

    // Choosing a profile ends the state: the notice goes, the buttons can be used again.
    window_->onCommand(kIdProfile2);
    settle();
    EXPECT_FALSE(notice->isVisible());
    for (const int id : {kIdReport1, kIdReport2, kIdReport3, kIdReport4, kIdDefault}) {
        EXPECT_TRUE(BUTTON(id)->isEnabled()) << id;
    }
}

TEST_F(WindowControls, AControlWithoutASkinPlaceStaysDisabledAfterAKeyboardJob) {
    testing::ScratchFolder scratch;
    // The skin loses its entries for report rate 2 and the F1 key, so those two controls have no
    // place, while report rate 3 keeps its place.
    create(dataWithout(scratch.path() / "program", {"FUNC_REPORT2", "KEY_03B"}));
    EXPECT_FALSE(BUTTON(kIdReport2)->isEnabled());
    EXPECT_FALSE(BUTTON(kF1)->isEnabled());
    EXPECT_TRUE(BUTTON(kIdReport3)->isEnabled());

    window_->onCommand(kIdReport3);  // a keyboard job: its end enables the job controls again
    settle();
    // At least one parameter write proves that the job really ran, so its end had the chance to
    // re-enable controls.
    EXPECT_GT(parameterWrites(), 0U);
    EXPECT_FALSE(BUTTON(kIdReport2)->isEnabled());
    EXPECT_TRUE(BUTTON(kIdReport3)->isEnabled());
    EXPECT_TRUE(BUTTON(kIdReport1)->isEnabled());
    // Nor does the layer switch enable the F key.
    window_->onCommand(kIdFlip1);
    window_->onCommand(kIdFlip1);
    EXPECT_EQ(window_->flipState(), 0);
    EXPECT_FALSE(BUTTON(kF1)->isEnabled());
    // The neighbouring key 1011 is enabled, so only the key without a skin place stays off.
    EXPECT_TRUE(BUTTON(1011)->isEnabled());
}

TEST_F(WindowControls, TheLayerArrowsShowTheStoredFlipFromTheStart) {
    // Flip is stored as "1" before the window is created, so the window must read it at start;
    // TearDown resets it to "0".
    ASSERT_TRUE(
        AppProfileStore::openDefault().writeString(AppProfileStore::kProfilesSection, "Flip", "1"));
    create();
    ASSERT_EQ(window_->flipState(), 1);
    CPngButton* left = BUTTON(kIdLeftArrow);
    CPngButton* right = BUTTON(kIdRightArrow);
    // The arrows must already be visible after create(), with no hover over the layer switches.
    EXPECT_TRUE(left->isVisible()) << "shown without a hover";
    EXPECT_TRUE(right->isVisible());
    EXPECT_EQ(left->accessibleDescription().toStdString(), "UP_ARROW_LEFT1");
    EXPECT_EQ(right->accessibleDescription().toStdString(), "UP_ARROW_RIGHT1");
    EXPECT_GT(left->width(), 1) << "placed by the skin";

    // kIdFlip2 moves the window from layer 1 to layer 0, and the arrows' descriptions switch from
    // the UP to the DOWN images.
    window_->onCommand(kIdFlip2);
    EXPECT_EQ(window_->flipState(), 0);
    EXPECT_EQ(left->accessibleDescription().toStdString(), "DOWN_ARROW_LEFT1");
    EXPECT_EQ(right->accessibleDescription().toStdString(), "DOWN_ARROW_RIGHT1");
    EXPECT_TRUE(left->isVisible());
}

}  // namespace
}  // namespace quillmar
