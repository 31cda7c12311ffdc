// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The lighting panel of the main window driven by control id against the simulated keyboard and
// its trace: the effect list, the sliders with the mouse and the wheel, the colour dialog, the
// lighting part of Restore defaults, painting a key with effect 20, the user-mode list, the switch
// across a restart of the window, the preview on timer 1052 and the names a screen reader reads.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QColorDialog>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegion>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include "config/ini_file.h"
#include "config/language.h"
#include "desktop/lighting_panel/lighting_panel_ids.h"
#include "desktop/lighting_panel/panel_visibility.h"
#include "desktop/main_window/main_window_ids.h"
#include "lighting/key_matrix.h"
#include "qt/kit/bitmap_slider.h"
#include "qt/kit/colour_button.h"
#include "qt/kit/picture_button.h"
#include "qt/main_window/quillmar_dlg.h"
#include "sim/simulated_keyboard.h"
#include "store/user_folder.h"
#include "tests/desktop/lighting_panel/panel_fixture.h"
#include "tests/qt/key_assignment/composite_test_support.h"
#include "tests/qt/support/test_main_window.h"
#include "tests/qt/support/ui_test_support.h"

namespace quillmar {
namespace {

using namespace lighting_id;
using testing::buildDataFolder;
using testing::kBegin;
using testing::kEnd;
using testing::MessageBoxAnswerer;
using testing::reportHex;
using testing::waitUntil;

// Control ids of the Q and Esc key buttons; the panel ids give no names for them.
constexpr int kQButton = 1044;
constexpr int kEscButton = 1022;

// Red goes in the low byte, green in the next and blue in the third, so colorRef(0, 0, 255) is
// 0xFF0000. This is the form frameColour returns.
ColorRef colorRef(int red, int green, int blue) {
    return static_cast<ColorRef>(red) | (static_cast<ColorRef>(green) << 8) |
           (static_cast<ColorRef>(blue) << 16);
}

// Every test runs once for each keyboard model in the instantiation at the end of the file.
class LightingWindow : public ::testing::TestWithParam<KeyboardModel> {
protected:
    void SetUp() override {
        // Skin load failures are ignored during these tests; TearDown restores the default
        // handler.
        CBaseDialog::setSkinFailureHandler([](const std::string&) {});
        // A fresh per-user folder: no stored switch, user modes from the template.
        std::error_code ec;
        // The folder is removed before each test, so nothing stored by an earlier test is seen. An
        // error, such as an absent folder, is swallowed through ec.
        std::filesystem::remove_all(userFolderPath(), ec);
        keyboard_ = std::make_unique<sim::SimulatedKeyboard>(sim::SimOptions{GetParam()});
    }
    void TearDown() override {
        // The window goes before the keyboard it talks to. The language is reset to English
        // because chooseEffect looks effects up by their English names.
        window_.reset();
        keyboard_.reset();
        CBaseDialog::setSkinFailureHandler({});
        overrideLanguage(kLanguageEnglish);
        QApplication::processEvents();
    }

    // The window, connected to the keyboard on `profile`, the refresh done, the window open.
    void create(int profile = 0) {
        // Pressed before the window connects, so the connection comes up on that profile.
        keyboard_->pressProfileShortcut(profile);
        // Reset, so the wait below sees exactly this window's one connection report.
        state_.connectionReported = 0;
        MainWindowSetup setup;
        setup.paths = buildPathTable(buildDataFolder(), "/usr/bin/quillmar");
        setup.namedEvents = false;
        setup.sessionWatch = false;
        window_ = testing::makeTestMainWindow(state_, keyboard_.get(), std::move(setup));
        ASSERT_TRUE(window_->OnInitDialog());
        // The waits allow up to 20 s each: first for the connection, then for its refresh to fill
        // the effect codes.
        ASSERT_TRUE(waitUntil([this] { return state_.connectionReported.load() == 1; }, 20000));
        // The connect's refresh has read the lighting.
        ASSERT_TRUE(
            waitUntil([this] { return !window_->lighting().view().effectCodes.empty(); }, 20000));
        settle();
        window_->onCommand(kCommandOpen);
        settle();
        // Cleared last, so each test sees only the reports its own actions cause.
        keyboard_->trace().clear();
    }
    void settle() {
        // Idle means all three hold: the worker is not busy, the activity indicator is hidden, and
        // no lighting switch is pending. Otherwise the test fails after 20 s.
        ASSERT_TRUE(waitUntil(
            [this] {
                return !window_->controller().worker().busy() &&
                       !window_->controller().activity().indicator().visible() &&
                       !window_->lighting().switchPending();
            },
            20000));
    }
    // The control of that id as a T; a missing one fails the test with the id named.
    template <class T>
    T* control(int id) {
        return testing::findControl<T>(*window_, id, std::to_string(id));
    }
    void click(int id) {
        QWidget* widget = window_->control(id);
        ASSERT_NE(widget, nullptr) << id;
        // Only visible controls are clicked, which keeps clicks to what a user could reach. The id
        // is streamed so a failure names the control.
        ASSERT_TRUE(widget->isVisible()) << id;
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    void switchOn() {
        click(kLightingSwitch);
        settle();
        ASSERT_TRUE(window_->lighting().lightingOn());
        keyboard_->trace().clear();
    }
    // The user picks an effect in the list 1146.
    void chooseEffect(int code) {
        auto* list = control<QComboBox>(kEffectList);
        ASSERT_TRUE(list->isVisible());
        // The list is searched by the effect's displayed name from modeText, so this depends on
        // the current language.
        const QString name = QString::fromStdString(modeText(std::to_string(code)));
        const int position = list->findText(name);
        ASSERT_GE(position, 0) << code;
        list->setCurrentIndex(position);
        settle();
    }
    // A swatch or "other" of an open colour button's panel.
    template <class T>
    T* popupButton(int colourButton, const char* name) {
        QWidget* popup = control<CColourButton>(colourButton)->popup();
        EXPECT_NE(popup, nullptr);
        // Looks up a child of the open popup by object name. It gives null, with a recorded
        // failure, when no popup is open.
        return popup != nullptr ? popup->findChild<T*>(QString::fromUtf8(name)) : nullptr;
    }
    std::vector<std::string> sent() {
        std::vector<std::string> reports;
        // Hex text of each report, in the order the keyboard received them.
        for (const Report& report : keyboard_->trace().sent()) {
            reports.push_back(reportHex(report));
        }
        return reports;
    }
    RgbColour keyColour(int profile, int position) {
        const sim::FirmwareMemory memory = keyboard_->memory();
        const auto at =
            512 * static_cast<std::size_t>(profile) + 3 * static_cast<std::size_t>(position);
        return {memory.keyColors[at], memory.keyColors[at + 1], memory.keyColors[at + 2]};
    }
    std::filesystem::path modeFile(int profile) {
        return userFolderPath() / ("UserDengColor_" + std::to_string(profile) + ".userd");
    }

    AppState state_;
    std::unique_ptr<sim::SimulatedKeyboard> keyboard_;
    std::unique_ptr<CQuillmarDlg> window_;
};

TEST_P(LightingWindow, EffectSevenWithMulticolourFromTheListIsOneGroupAndShowsItsGroups) {
    create();
    switchOn();
    chooseEffect(7);
    // Effect 7 sends exactly two reports between begin and end.
    EXPECT_EQ(sent(), (std::vector<std::string>{kBegin, "04 0E 00 06 01 00 00 00 07",
                                                "04 0C 00 06 01 04 00 00 01", kEnd}));
    const PanelGroups groups = panelGroupsFor(7);
    // Each panel group's controls must be visible exactly when panelGroupsFor(7) marks that group.
    for (std::size_t g = 0; g < kPanelGroupCount; ++g) {
        for (const int id : panelGroupControls(static_cast<PanelGroup>(g))) {
            EXPECT_EQ(window_->control(id)->isVisible(), groups[g]) << id;
        }
    }
    EXPECT_TRUE(window_->control(kLightingSwitch)->isVisible());
    EXPECT_TRUE(window_->control(kLightingLabel)->isVisible());
}

TEST_P(LightingWindow, SpeedSliderToTwentyThenAgainThenTheWheel) {
    create();
    switchOn();
    auto* speed = control<CBitmapSlider>(kSpeedSlider);
    // The slider's own x for position 20, at half its height.
    const QPoint at20(speed->xOfPosition(20), speed->height() / 2);
    QTest::mouseClick(speed, Qt::LeftButton, {}, at20);
    settle();
    // One click at position 20 sends one report, and the slider's picture becomes 45.bmp.
    EXPECT_EQ(sent(), (std::vector<std::string>{kBegin, "04 0D 00 06 01 02 00 00 04", kEnd}));
    EXPECT_EQ(speed->channel(), window_->lightingWidgets().picture("45.bmp"));

    keyboard_->trace().clear();
    QTest::mouseClick(speed, Qt::LeftButton, {}, at20);
    settle();
    // A second click at the same spot leaves the value unchanged and sends nothing.
    EXPECT_TRUE(sent().empty());

    // A wheel notch away from the user: one position down, 19, so speed 5.
    QWheelEvent wheel(QPointF(at20), speed->mapToGlobal(QPointF(at20)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(speed, &wheel);
    settle();
    const std::vector<Report> reports = keyboard_->trace().sent();
    // Checked field by field: begin, a parameter write at offset 2 carrying 5, then end.
    ASSERT_EQ(reports.size(), 3U);
    EXPECT_EQ(reportHex(reports[0]), kBegin);
    EXPECT_EQ(reports[1][kOpcodeByte], kOpWriteParameters);
    EXPECT_EQ(reportOffset(reports[1]), 2U);
    EXPECT_EQ(reports[1][kPayloadOffset], 5);
    EXPECT_EQ(reportHex(reports[2]), kEnd);
    EXPECT_EQ(speed->value(), 19);
    // The picture follows the position, so 19 shows 44.bmp.
    EXPECT_EQ(speed->channel(), window_->lightingWidgets().picture("44.bmp"));
}

TEST_P(LightingWindow, AColourFromTheColourDialogIsOneGroupWithMulticolourOff) {
    create();
    switchOn();
    click(kBreathingColour);
    auto* other = popupButton<QPushButton>(kBreathingColour, "colour_other");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->text(), QStringLiteral("Other..."));
    bool answered = false;
    QTimer answer;
    // The click opens the colour dialog, so the answer must come from a timer polling every 10 ms.
    // answered makes sure only the first visible dialog is accepted.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QColorDialog*>(widget);
            if (dialog != nullptr && dialog->isVisible() && !answered) {
                answered = true;
                dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
                dialog->accept();
            }
        }
    });
    answer.start(10);
    QTest::mouseClick(other, Qt::LeftButton);
    settle();
    EXPECT_TRUE(answered);
    EXPECT_EQ(sent(), (std::vector<std::string>{kBegin, "04 0B 00 06 01 04 00 00 00",
                                                "04 AA 00 06 03 05 00 00 12 34 56", kEnd}));
    // One dialog choice sets both the breathing and the reaction colour.
    for (const int id : {kBreathingColour, kReactionColour}) {
        EXPECT_EQ(control<CColourButton>(id)->colour(), QColor(0x12, 0x34, 0x56)) << id;
    }
    EXPECT_EQ(control<CPictureButton>(kBreathingMulticolour)->picture(),
              window_->lightingWidgets().picture("sjsup.bmp"));
    // No colour dialog is left counted as open after the accept.
    EXPECT_EQ(window_->dialogs().openCount(kColourDialog), 0);
}

TEST_P(LightingWindow, LightingDefaultsOnProfileTwoWriteTheDefaultRecord) {
    create(2);
    switchOn();
    // Answers yes to the confirmation that Restore defaults asks.
    MessageBoxAnswerer yes(true);
    click(kIdDefault);
    settle();
    // 17 bytes followed by 23 zeros.
    std::string record = "04 87 02 06 20 40 00 00 01 18 02 00 FF 00 FF 00 08";
    for (int i = 0; i < 23; ++i) {
        record += " 00";
    }
    const std::vector<std::string> reports = sent();
    // The record is searched for, because other reports may come before it; it must sit directly
    // between begin and end.
    const auto at = std::find(reports.begin(), reports.end(), record);
    ASSERT_NE(at, reports.end());
    ASSERT_NE(at, reports.begin());
    EXPECT_EQ(*(at - 1), kBegin);
    ASSERT_NE(at + 1, reports.end());
    EXPECT_EQ(*(at + 1), kEnd);
    const sim::FirmwareMemory memory = keyboard_->memory();
    // Memory and both sliders must match the defaults that were written.
    EXPECT_EQ(memory.parameters[64], 1);
    EXPECT_EQ(memory.parameters[65], 24);
    EXPECT_EQ(control<CBitmapSlider>(kBrightnessSlider)->value(), 24);
    EXPECT_EQ(control<CBitmapSlider>(kSpeedSlider)->value(), 22);
}

TEST_P(LightingWindow, EffectTwentyBaseColourToolBlueClickOnQ) {
    create();
    switchOn();
    chooseEffect(20);
    click(kBaseBrushTool);
    click(kBaseColour);
    // The base colour panel's swatch 5, whose accessible name must read Blue.
    QToolButton* blue = popupButton<QToolButton>(kBaseColour, "colour_swatch_5");
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->accessibleName(), QStringLiteral("Blue"));
    QTest::mouseClick(blue, Qt::LeftButton);
    settle();
    // Cleared after the colour choice, so only the key click's reports are compared.
    keyboard_->trace().clear();

    click(kQButton);
    settle();
    EXPECT_EQ(sent(), (std::vector<std::string>{kBegin, "04 94 01 11 03 81 00 00 00 00 FF", kEnd}));
    // The present mode is read first because it names the section where key 43 is stored.
    const CIniFile file(modeFile(0));
    const std::string present = file.GetString("PRESENTMODE", "mode", "0");
    EXPECT_EQ(file.GetString("Mode" + present, "43", ""), "0,0,255,1");
    // One click paints Q three ways: the mode file, the button's blue frame and the keyboard
    // memory at Q's position.
    EXPECT_TRUE(control<CPngButton>(kQButton)->frameOn());
    EXPECT_EQ(control<CPngButton>(kQButton)->frameColour(), colorRef(0, 0, 255));
    EXPECT_EQ(keyColour(0, matrix_key::kQ), (RgbColour{0, 0, 255}));

    // Another effect: a click on a key sends nothing (and opens no dialog).
    chooseEffect(6);
    // Cleared after the effect change, so the empty check sees only the key click.
    keyboard_->trace().clear();
    click(kQButton);
    settle();
    EXPECT_TRUE(sent().empty());
}

TEST_P(LightingWindow, ChoosingModeThreeOfAnEmptyModeFileSendsARedTable) {
    std::filesystem::create_directories(userFolderPath());
    // An empty mode file, so the modes come from no stored colours.
    testing::writeFile(modeFile(0), "");
    create();
    switchOn();
    chooseEffect(20);
    // The keyboard's colours are dark before the choice.
    sim::FirmwareMemory memory = keyboard_->memory();
    // Colours are zeroed first, so any red afterwards must come from the mode choice.
    memory.keyColors.fill(0);
    keyboard_->setMemory(memory);
    keyboard_->trace().clear();

    auto* modes = control<QComboBox>(kUserModeList);
    ASSERT_TRUE(modes->isVisible());
    modes->setCurrentIndex(3);
    settle();

    const std::vector<Report> reports = keyboard_->trace().sent();
    // Begin, eight key-colour writes and end.
    ASSERT_EQ(reports.size(), 10U);
    EXPECT_EQ(reportHex(reports.front()), kBegin);
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(reports[1 + k][kOpcodeByte], kOpWriteKeyColors) << k;
        EXPECT_EQ(reports[1 + k][kLengthByte], 54) << k;
        // Each write carries 54 bytes at offset 54 times k, so the last one starts at 378 and all
        // eight cover 432 bytes.
        EXPECT_EQ(reportOffset(reports[1 + k]), 54 * k) << k;
    }
    EXPECT_EQ(reportHex(reports.back()), kEnd);
    for (const KeyColourButton& button : keyColourButtons()) {
        // The G keys position is skipped; every other key must be red.
        if (button.position != matrix_key::kGKeys) {
            EXPECT_EQ(keyColour(0, button.position), (RgbColour{255, 0, 0})) << button.position;
        }
    }
    EXPECT_EQ(CIniFile(modeFile(0)).GetString("PRESENTMODE", "mode", ""), "3");
}

TEST_P(LightingWindow, TheSwitchStateSurvivesARestartOfTheWindow) {
    create();
    switchOn();
    // The user folder is cleared only in SetUp, so the second window reads what the first one
    // stored.
    window_.reset();
    create();
    EXPECT_TRUE(window_->lighting().lightingOn());
    auto* lightingSwitch = control<CPictureButton>(kLightingSwitch);
    EXPECT_TRUE(lightingSwitch->isChecked());
    // The switch restored as on also shows its pressed picture and the effect list.
    EXPECT_EQ(lightingSwitch->picture(), window_->lightingWidgets().picture("dengdown.bmp"));
    EXPECT_TRUE(window_->control(kEffectList)->isVisible());

    click(kLightingSwitch);
    settle();
    window_.reset();
    create();
    // Switched off before the restart, so the next window starts off with the list hidden.
    EXPECT_FALSE(window_->lighting().lightingOn());
    EXPECT_FALSE(control<CPictureButton>(kLightingSwitch)->isChecked());
    EXPECT_FALSE(window_->control(kEffectList)->isVisible());
}

TEST_P(LightingWindow, ThePreviewPaintsEscAndStopsWhileTheWindowIsHidden) {
    create();
    switchOn();
    // The preview timer starts with the switch.
    EXPECT_TRUE(window_->timerActive(kTimerPreview));
    // The test ticks the preview itself from here on.
    window_->killWindowTimer(kTimerPreview);
    chooseEffect(4);
    // Three manual ticks advance effect 4 deterministically.
    for (int tick = 0; tick < 3; ++tick) {
        window_->onTimer(kTimerPreview);
    }
    // Effect 4, direction 0: R(190), R(188), R(186) = (255, 0, 12) on every key.
    auto* esc = control<CPngButton>(kEscButton);
    EXPECT_TRUE(esc->frameOn());
    EXPECT_EQ(esc->frameColour(), colorRef(255, 0, 12));
    // On screen: the window draws the two-pixel frame; inside it, the key's place shows no frame
    // colour.
    const QImage shown = window_->grab().toImage();
    const QRect place = esc->geometry();
    // Top left, one pixel inside the bottom right, and one pixel in from the left edge all fall
    // within the two-pixel frame.
    for (const QPoint& ring : {place.topLeft(), place.bottomRight() - QPoint(1, 1),
                               QPoint(place.left() + 1, place.center().y())}) {
        EXPECT_EQ(shown.pixelColor(ring), QColor(255, 0, 12)) << ring.x() << "," << ring.y();
    }
    // The centre of the key is not frame colour.
    EXPECT_NE(shown.pixelColor(place.center()), QColor(255, 0, 12));

    window_->hide();
    // Hiding stops the timer, Open restarts it, minimizing stops it again and restoring starts it
    // again.
    EXPECT_FALSE(window_->timerActive(kTimerPreview));
    window_->onCommand(kCommandOpen);
    EXPECT_TRUE(window_->timerActive(kTimerPreview));
    window_->setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_FALSE(window_->timerActive(kTimerPreview));
    window_->setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    EXPECT_TRUE(window_->timerActive(kTimerPreview));

    // Lighting off: no preview.
    click(kLightingSwitch);
    settle();
    // Switching the lighting off stops the preview and clears Esc's frame.
    EXPECT_FALSE(window_->timerActive(kTimerPreview));
    EXPECT_FALSE(esc->frameOn());
}

// What a preview tick repaints: every frame that changed, and nothing at all when no frame did.
TEST_P(LightingWindow, APreviewTickRepaintsTheChangedFramesAndAnUnchangedTickNothing) {
    create();
    switchOn();
    window_->killWindowTimer(kTimerPreview);
    // Collects the union of every paint region the window receives. It returns false, so painting
    // goes on.
    struct PaintedRegion : QObject {
        QRegion painted;
        bool eventFilter(QObject* /*watched*/, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                painted += static_cast<QPaintEvent*>(event)->region();
            }
            return false;
        }
    };
    // Runs one preview tick with the filter installed, then lets the resulting paints run before
    // removing it.
    auto tickPainted = [this] {
        PaintedRegion seen;
        window_->installEventFilter(&seen);
        window_->onTimer(kTimerPreview);
        QApplication::processEvents();
        window_->removeEventFilter(&seen);
        return seen.painted;
    };
    // The union of the frame bands of every visible key whose frame is on.
    auto frames = [this] {
        QRegion bands;
        for (CPngButton* key : window_->keyButtons()) {
            if (key->isVisible() && key->frameOn()) {
                for (const QRect& band : CPngButton::frameBands(key->geometry())) {
                    bands += band;
                }
            }
        }
        return bands;
    };

    chooseEffect(4);  // every key gets a new colour each tick
    // Not measured, so the measured tick follows one that already drew effect 4.
    tickPainted();
    const QRegion cycled = tickPainted();
    ASSERT_FALSE(frames().isEmpty());
    // Every frame band must lie within what the second tick painted.
    EXPECT_TRUE((frames() - cycled).isEmpty()) << "a changed frame left unpainted";

    chooseEffect(6);  // still colours: the first tick shows them, then nothing changes
    tickPainted();
    ASSERT_FALSE(frames().isEmpty());
    EXPECT_TRUE(tickPainted().isEmpty()) << "an unchanged tick repaints nothing";
}

TEST_P(LightingWindow, AScreenReadersToggleIsAClick) {
    create();
    auto* lightingSwitch = control<CPictureButton>(kLightingSwitch);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(lightingSwitch);
    // The switch is exposed as a check box named Edit lighting.
    ASSERT_EQ(access->role(), QAccessible::CheckBox);
    EXPECT_EQ(access->text(QAccessible::Name), QStringLiteral("Edit lighting"));
    // A screen reader's toggle goes through the same path as a click and turns the lighting on.
    access->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    settle();
    EXPECT_TRUE(window_->lighting().lightingOn());
    EXPECT_TRUE(access->state().checked);
    // Toggled again: off, and the checked state follows the switch, not the toggle.
    access->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    settle();
    EXPECT_FALSE(window_->lighting().lightingOn());
    EXPECT_FALSE(lightingSwitch->isChecked());
}

// The effect list is used like any list: Up and Down choose the neighbouring effect (and write
// it), Alt+Down opens it. Choosing "Lights off" (19) keeps it, so another effect can be chosen.
TEST_P(LightingWindow, TheEffectListTakesTheKeyboardAndNoEffectIsADeadEnd) {
    create();
    switchOn();
    auto* list = control<QComboBox>(kEffectList);
    list->setFocus();
    const int before = list->currentIndex();
    // Starts on Wave; Down moves to index 1, writes effect 2 to parameters[0], and Up writes 1
    // back.
    ASSERT_EQ(before, 0);  // Wave
    QTest::keyClick(list, Qt::Key_Down);
    settle();
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(window_->lighting().view().arrowEffect, 2);
    EXPECT_EQ(keyboard_->memory().parameters[0], 2);
    QTest::keyClick(list, Qt::Key_Up);
    settle();
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(keyboard_->memory().parameters[0], 1);
    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(list->view()->isVisible());
    // Closed so the following effect choices use the list, not its popup.
    list->hidePopup();

    // Choosing effect 19 keeps the list, brightness and hint visible, so choosing effect 1
    // afterwards still works.
    chooseEffect(19);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(window_->control(kBrightnessSlider)->isVisible());
    EXPECT_TRUE(window_->control(kEditHint)->isVisible());
    chooseEffect(1);
    EXPECT_EQ(keyboard_->memory().parameters[0], 1);
    EXPECT_TRUE(window_->control(kSpeedSlider)->isVisible());
}

// The user-mode list opens with a click on it; typing a name renames the present mode and never
// loads another one (no completion from the other names, and Enter picks nothing).
TEST_P(LightingWindow, TheModeListOpensWithAClickAndRenamingNeverLoadsAnotherMode) {
    create();
    switchOn();
    chooseEffect(20);
    auto* modes = control<QComboBox>(kUserModeList);
    ASSERT_GE(modes->count(), 2);
    // A click on the editable part opens the list, like a click on the arrow.
    QTest::mouseClick(modes->lineEdit(), Qt::LeftButton);
    EXPECT_TRUE(modes->view()->isVisible());
    modes->hidePopup();

    const int present = modes->currentIndex();
    ASSERT_EQ(present, 0);
    const QString other = modes->itemText(1);  // "Ember" in the template
    ASSERT_FALSE(other.isEmpty());
    keyboard_->trace().clear();
    modes->lineEdit()->setFocus();
    modes->lineEdit()->selectAll();
    QTest::keyClicks(modes->lineEdit(), other.left(1));
    // One typed letter is not completed to the other mode's name.
    EXPECT_EQ(modes->lineEdit()->text(), other.left(1));  // not completed
    QTest::keyClick(modes->lineEdit(), Qt::Key_Return);
    // The whole name of the other mode, then Enter: still the present mode, renamed.
    modes->lineEdit()->selectAll();
    QTest::keyClicks(modes->lineEdit(), other);
    QTest::keyClick(modes->lineEdit(), Qt::Key_Return);
    // Focus leaves the list before the checks, so any rename it commits on losing focus has
    // happened.
    window_->setFocus();  // the focus leaves the list
    settle();
    EXPECT_EQ(modes->currentIndex(), present);
    EXPECT_EQ(modes->itemText(present), other);
    // Still mode 0, now carrying the other mode's name, with no table sent.
    EXPECT_EQ(CIniFile(modeFile(0)).GetString("PRESENTMODE", "mode", "0"), "0");
    EXPECT_EQ(CIniFile(modeFile(0)).GetString("MODENAME", "0", ""), other.toStdString());
    EXPECT_TRUE(sent().empty());  // no mode's table was sent
}

// The backlight button writes brightness 0 and back; its text and checked state follow.
TEST_P(LightingWindow, TheBacklightButtonTurnsTheKeyboardDarkAndLightsItAgain) {
    create();
    auto* backlight = control<QPushButton>(kBacklightSwitch);
    // The backlight button is visible and on even while the lighting is not being edited.
    ASSERT_TRUE(backlight->isVisible());  // also while the lighting is not edited
    EXPECT_TRUE(backlight->isChecked());
    EXPECT_EQ(backlight->text(), QStringLiteral("Backlight: on"));
    EXPECT_EQ(backlight->accessibleName(), QStringLiteral("Backlight"));
    click(kBacklightSwitch);
    settle();
    // Off writes brightness 0 to parameters[1]; on writes 24 back.
    EXPECT_EQ(keyboard_->memory().parameters[1], 0);
    EXPECT_FALSE(backlight->isChecked());
    EXPECT_EQ(backlight->text(), QStringLiteral("Backlight: off"));
    click(kBacklightSwitch);
    settle();
    EXPECT_EQ(keyboard_->memory().parameters[1], 24);
    EXPECT_TRUE(backlight->isChecked());
}

// While the lighting is edited a hint says what key clicks do.
TEST_P(LightingWindow, TheHintSaysWhatKeyClicksDoWhileTheLightingIsEdited) {
    create();
    // The hint is hidden until the lighting is switched on; its text changes for effect 20 and its
    // accessible name follows the text.
    EXPECT_FALSE(window_->control(kEditHint)->isVisible());
    switchOn();
    auto* hint = control<QLabel>(kEditHint);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QString::fromStdString(lightText("EditHint")));
    chooseEffect(20);
    EXPECT_EQ(hint->text(), QString::fromStdString(lightText("EditHintPaint")));
    EXPECT_EQ(hint->accessibleName(), hint->text());
    click(kLightingSwitch);
    settle();
    EXPECT_FALSE(hint->isVisible());
}

// The R, G and B edits show the colour being edited; a typed value is sent when it is done.
TEST_P(LightingWindow, TheColourEditsSetTheColourBeingEdited) {
    create();
    auto* red = control<QLineEdit>(kColourEditRed);
    // Disabled while no colour is being edited, and disabled again for effect 4.
    EXPECT_FALSE(red->isEnabled());  // nothing is edited
    switchOn();
    chooseEffect(7);
    keyboard_->trace().clear();
    ASSERT_TRUE(red->isEnabled());
    EXPECT_EQ(control<QLineEdit>(kColourEditGreen)->text(), QStringLiteral("255"));
    red->setFocus();
    red->selectAll();
    QTest::keyClicks(red, "300");
    // Typing 300 ends at 255 in the edit.
    EXPECT_EQ(red->text(), QStringLiteral("255"));
    QTest::keyClick(red, Qt::Key_Return);
    settle();
    // Return sends the red value, giving 255,255,0, which the breathing colour button also shows.
    EXPECT_EQ(sent(), (std::vector<std::string>{kBegin, "04 0B 00 06 01 04 00 00 00",
                                                "04 0C 02 06 03 05 00 00 FF FF 00", kEnd}));
    EXPECT_EQ(control<CColourButton>(kBreathingColour)->colour(), QColor(255, 255, 0));
    // Effect 4 edits no colour.
    chooseEffect(4);
    EXPECT_FALSE(red->isEnabled());
}

// Dragging over keys with effect 20 paints every key the drag passes.
TEST_P(LightingWindow, DraggingOverKeysPaintsThem) {
    create();
    switchOn();
    chooseEffect(20);
    click(kBrushColour);
    QToolButton* blue = popupButton<QToolButton>(kBrushColour, "colour_swatch_5");
    ASSERT_NE(blue, nullptr);
    QTest::mouseClick(blue, Qt::LeftButton);
    settle();
    // Ids of W and E, the two key buttons following Q's 1044.
    constexpr int kW = 1045;
    constexpr int kE = 1046;
    auto* q = control<CPngButton>(kQButton);
    auto* w = control<CPngButton>(kW);
    auto* e = control<CPngButton>(kE);
    QTest::mousePress(q, Qt::LeftButton, {}, q->rect().center());
    for (CPngButton* over : {w, e}) {
        // The moves go to Q, the pressed button, so positions are mapped into Q's coordinates.
        const QPoint local = q->mapFrom(window_.get(), over->geometry().center());
        QMouseEvent move(QEvent::MouseMove, QPointF(local), q->mapToGlobal(QPointF(local)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(q, &move);
    }
    QTest::mouseRelease(q, Qt::LeftButton, {}, q->mapFrom(window_.get(), e->geometry().center()));
    settle();
    // The three keys the drag touched, at Q's position and the next two, all turn blue in memory
    // and in their frames.
    for (const auto& [button, position] :
         {std::pair{q, int{matrix_key::kQ}}, std::pair{w, matrix_key::kQ + 1},
          std::pair{e, matrix_key::kQ + 2}}) {
        EXPECT_EQ(keyColour(0, position), (RgbColour{0, 0, 255})) << position;
        EXPECT_EQ(button->frameColour(), colorRef(0, 0, 255)) << position;
    }
}

TEST_P(LightingWindow, ColourEditsAndModeNamesTakeWhatTheUserTypes) {
    create();
    switchOn();
    auto* red = control<QLineEdit>(kColourEditRed);
    red->clear();
    // Even without focus or a selection, typed 300 ends at 255.
    QTest::keyClicks(red, "300");
    EXPECT_EQ(red->text(), QStringLiteral("255"));

    chooseEffect(20);
    keyboard_->trace().clear();
    auto* modes = control<QComboBox>(kUserModeList);
    const int present = modes->currentIndex();
    ASSERT_GE(present, 0);
    modes->lineEdit()->selectAll();
    QTest::keyClicks(modes->lineEdit(), "Night");
    // Typing renames the present mode at once and stores the name, without Return and without
    // sending anything.
    EXPECT_EQ(modes->itemText(present), QStringLiteral("Night"));
    EXPECT_EQ(modes->lineEdit()->text(), QStringLiteral("Night"));
    EXPECT_EQ(CIniFile(modeFile(0)).GetString("MODENAME", std::to_string(present), ""), "Night");
    EXPECT_TRUE(sent().empty());
}

TEST_P(LightingWindow, EveryControlIsNamedInTheLanguageAndRenamedWhenItChanges) {
    create();
    switchOn();
    auto nameOf = [this](int id) { return window_->control(id)->accessibleName(); };
    EXPECT_EQ(nameOf(kLightingSwitch), QStringLiteral("Edit lighting"));
    EXPECT_EQ(nameOf(kBrightnessSlider), QStringLiteral("Brightness"));
    EXPECT_EQ(nameOf(kSpeedSlider), QStringLiteral("Speed"));
    EXPECT_EQ(nameOf(kEffectList), QStringLiteral("Effect"));
    EXPECT_EQ(nameOf(kBreathingColour), QStringLiteral("Color"));
    EXPECT_EQ(nameOf(kFirstArrow), QStringLiteral("Direction: left"));
    EXPECT_EQ(nameOf(kSecondArrow), QStringLiteral("Direction: right"));
    auto* list = control<QComboBox>(kEffectList);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Wave"));
    // No visible control may be left without an accessible name.
    EXPECT_TRUE(testing::unnamedVisibleControls(*window_).empty());
    // On Linux a screen reader reads a list's label from the label it is the buddy of.
    QAccessibleInterface* listAccess = QAccessible::queryAccessibleInterface(list);
    // The list must have exactly one label relation, and that label reads Effect.
    const auto labels = listAccess->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->text(QAccessible::Name), QStringLiteral("Effect"));
    // The list itself is named "Effect" too; the effect chosen is its value (Qt alone would
    // name it by the effect).
    EXPECT_EQ(listAccess->role(), QAccessible::ComboBox);
    EXPECT_EQ(listAccess->text(QAccessible::Name), QStringLiteral("Effect"));
    EXPECT_EQ(listAccess->text(QAccessible::Value), list->currentText());
    EXPECT_FALSE(list->currentText().isEmpty());

    chooseEffect(12);
    // With effect 12 the arrow buttons are renamed to up and down.
    EXPECT_EQ(nameOf(kFirstArrow), QStringLiteral("Direction: up"));
    EXPECT_EQ(nameOf(kSecondArrow), QStringLiteral("Direction: down"));
    chooseEffect(20);
    EXPECT_EQ(nameOf(kBaseColour), QStringLiteral("Base color"));
    EXPECT_EQ(nameOf(kUserModeList), QStringLiteral("User mode"));
    EXPECT_EQ(control<QComboBox>(kUserModeList)->lineEdit()->accessibleName(),
              QStringLiteral("Mode name"));
    EXPECT_TRUE(testing::unnamedVisibleControls(*window_).empty());
    click(kBrushColour);
    QWidget* popup = control<CColourButton>(kBrushColour)->popup();
    ASSERT_NE(popup, nullptr);
    // The colour popup's controls must be named as well.
    EXPECT_TRUE(testing::unnamedVisibleControls(*popup).empty());
    control<CColourButton>(kBrushColour)->closePopup();

    overrideLanguage(kLanguageChinese);
    // After changeLanguage, names, list items and the label are taken from lightText and modeText
    // in Chinese.
    window_->changeLanguage(0);
    EXPECT_EQ(nameOf(kLightingSwitch), QString::fromStdString(lightText("Deng")));
    EXPECT_NE(nameOf(kLightingSwitch), QStringLiteral("Edit lighting"));
    EXPECT_EQ(nameOf(kBaseColour), QString::fromStdString(lightText("JColor")));
    EXPECT_EQ(list->itemText(0), QString::fromStdString(modeText("1")));
    EXPECT_EQ(control<QLabel>(kLightingLabel)->text(), QString::fromStdString(lightText("Deng")));
    EXPECT_TRUE(testing::unnamedVisibleControls(*window_).empty());
}

INSTANTIATE_TEST_SUITE_P(BothControllers, LightingWindow, ::testing::Values(kModel7903, kModel505B),
                         [](const ::testing::TestParamInfo<KeyboardModel>& model) {
                             // Picks each instantiation's name from the vendor id, giving C45_7903
                             // and 320F_505B in test names.
                             return model.param.vendorId == 0x0C45 ? std::string("C45_7903")
                                                                   : std::string("320F_505B");
                         });

}  // namespace
}  // namespace quillmar
