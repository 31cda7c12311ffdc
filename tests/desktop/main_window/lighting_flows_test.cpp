// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The lighting panel inside the main window's logic, without widgets, against the simulated
// keyboard and its trace for both controllers: the switch through Select profile, every write on
// the keyboard worker in order, a change made while the lighting is read, a key colour queued
// before a profile switch, and the preview on timer 1052.
#include <gtest/gtest.h>

#include "tests/desktop/lighting_panel/panel_fixture.h"
#include "tests/desktop/main_window/window_fixture.h"

namespace quillmar::testing {
namespace {

constexpr int kQButton = 1044;
constexpr int kEscButton = 1022;

class LightingFlows : public ::testing::TestWithParam<KeyboardModel> {
protected:
    WindowFixture f{GetParam()};

    // The keyboard on `profile`, the window connected and shown, the lighting switch on.
    void lightingOn(int profile = 0) {
        f.keyboardOnProfile(profile);
        f.lighting.setWindowShown(true);
        f.lighting.onSwitchClicked();
        f.settle();
        ASSERT_TRUE(f.lighting.lightingOn());
        f.link.keyboard.trace().clear();
    }
    int listPosition(int code) {
        const std::vector<std::uint8_t> codes = f.lighting.view().effectCodes;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (codes[i] == code) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    void chooseEffect(int code) {
        f.lighting.onEffectSelected(listPosition(code));
        f.settle();
        f.link.keyboard.trace().clear();
    }
    std::vector<std::string> sentHex() {
        std::vector<std::string> reports;
        for (const Report& report : f.sent()) {
            reports.push_back(reportHex(report));
        }
        return reports;
    }
    RgbColour keyColour(int profile, int position) {
        const sim::FirmwareMemory memory = f.link.keyboard.memory();
        const std::size_t at =
            512 * static_cast<std::size_t>(profile) + 3 * static_cast<std::size_t>(position);
        return {memory.keyColors[at], memory.keyColors[at + 1], memory.keyColors[at + 2]};
    }
    bool previewTimerOn() const { return f.panelView.previewTimer; }
};

TEST_P(LightingFlows, TheSwitchGoesOnOnceSelectProfileIsDoneAndIsStored) {
    f.keyboardOnProfile(1);
    f.lighting.onSwitchClicked();
    // Select profile runs on the worker: the switch waits for it.
    EXPECT_TRUE(f.lighting.switchPending());
    EXPECT_FALSE(f.lighting.lightingOn());
    f.settle();

    EXPECT_TRUE(f.lighting.lightingOn());
    EXPECT_EQ(f.link.keyboard.memory().deviceInfo[kDeviceInfoActiveProfile], 1);
    EXPECT_NE(readText(f.userFolder() / "ucfg.ini").find("DengCheck=1"), std::string::npos);
    const LightingView& shown = f.panelView.shown;
    EXPECT_TRUE(shown.switchOn);
    EXPECT_EQ(shown.switchPicture, "dengdown.bmp");
    // The factory record of every profile is effect 1: list, brightness, speed, arrows, colour.
    EXPECT_EQ(shown.groups, panelGroupsFor(1));
    EXPECT_GT(f.panelView.marksCleared, 0);

    // Off again: stored, every group hidden, the key map shows the assignments again.
    f.view.looks.clear();
    f.lighting.onSwitchClicked();
    f.settle();
    EXPECT_FALSE(f.lighting.lightingOn());
    EXPECT_NE(readText(f.userFolder() / "ucfg.ini").find("DengCheck=0"), std::string::npos);
    EXPECT_EQ(f.panelView.shown.groups, panelGroupsFor(kNoActiveEffect));
    EXPECT_FALSE(f.view.looks.empty());
}

TEST_P(LightingFlows, TheSwitchStaysOffWhenSelectProfileRefuses) {
    f.keyboardOnProfile(0);
    f.view.keyAssignmentOpen = 1;
    f.lighting.onSwitchClicked();
    f.settle();
    EXPECT_FALSE(f.lighting.lightingOn());
    EXPECT_FALSE(f.lighting.switchPending());
    EXPECT_EQ(f.prompter.messages, std::vector<std::string>{text("PROFILE_SEELCT_PROMPT2")});
    EXPECT_FALSE(std::filesystem::exists(f.userFolder() / "ucfg.ini"));
}

TEST_P(LightingFlows, ADraggedSliderSendsOneGroupPerPositionInOrder) {
    lightingOn();
    f.lighting.onSlider(LightingSlider::Brightness, 0);
    f.settle();
    f.link.keyboard.trace().clear();
    // The positions arrive faster than the keyboard takes them; none is lost or reordered.
    for (int position = 1; position <= 24; ++position) {
        f.lighting.onSlider(LightingSlider::Brightness, position);
    }
    f.settle();
    const std::vector<std::string> sent = sentHex();
    const std::vector<Report> reports = f.sent();
    ASSERT_EQ(sent.size(), 3U * 24U);
    for (int value = 1; value <= 24; ++value) {
        const auto group = static_cast<std::size_t>(3 * (value - 1));
        EXPECT_EQ(sent[group], kBegin) << value;
        const Report& write = reports[group + 1];
        EXPECT_EQ(write[kOpcodeByte], kOpWriteParameters) << value;
        EXPECT_EQ(write[kLengthByte], 1) << value;
        EXPECT_EQ(reportOffset(write), 1U) << value;
        EXPECT_EQ(write[kPayloadOffset], value);
        EXPECT_EQ(sent[group + 2], kEnd) << value;
    }
    EXPECT_EQ(f.link.keyboard.memory().parameters[1], 24);
    EXPECT_EQ(f.panelView.shown.brightness.position, 24);

    // The speed slider shows 24 - speed: position 20 writes speed 4, once.
    f.link.keyboard.trace().clear();
    f.lighting.onSlider(LightingSlider::Speed, 20);
    f.lighting.onSlider(LightingSlider::Speed, 20);
    f.settle();
    EXPECT_EQ(sentHex(), (std::vector<std::string>{kBegin, "04 0D 00 06 01 02 00 00 04", kEnd}));
}

TEST_P(LightingFlows, AChangeMadeWhileTheLightingIsReadIsKeptAndTheLightingReadAgain) {
    lightingOn();
    // The keyboard reports a lighting change; before its read is done the user moves a slider.
    f.controller.lightingChanged();
    f.lighting.onSlider(LightingSlider::Brightness, 5);
    f.settle();

    EXPECT_EQ(f.link.keyboard.memory().parameters[1], 5);
    EXPECT_EQ(f.lighting.view().brightness.position, 5);
    EXPECT_EQ(f.panelView.shown.brightness.position, 5);
    // The read, the slider's group, and a second read that sees the new brightness.
    std::vector<std::uint8_t> opcodes = f.opcodes();
    const auto infoReads = std::count(opcodes.begin(), opcodes.end(), kOpReadDeviceInfo);
    EXPECT_EQ(infoReads, 2);
    const auto write = std::find(opcodes.begin(), opcodes.end(), kOpWriteParameters);
    ASSERT_NE(write, opcodes.end());
    EXPECT_NE(std::find(write, opcodes.end(), kOpReadDeviceInfo), opcodes.end());
}

TEST_P(LightingFlows, AKeyColourQueuedBeforeAProfileSwitchStaysInItsProfile) {
    lightingOn(0);
    chooseEffect(20);
    ASSERT_TRUE(f.panelView.shown.keyColoursShown);
    // A click on Q (colour brush, black) and at once Profile 2: both go to the worker in turn.
    f.controller.onKeyClick(kQButton);
    f.controller.onProfileButton(1);
    f.settle();

    EXPECT_EQ(keyColour(0, matrix_key::kQ), (RgbColour{0, 0, 0}));
    // Profile 1 shows its own present user mode (red: its file has no entries), sent when the
    // switch read its lighting.
    EXPECT_EQ(keyColour(1, matrix_key::kQ), (RgbColour{255, 0, 0}));
    // The window stays on the profile the user chose: later writes go to profile 1.
    EXPECT_EQ(f.panel.panelProfile(), 1);
    EXPECT_EQ(f.link.keyboard.memory().deviceInfo[kDeviceInfoActiveProfile], 1);
    f.link.keyboard.trace().clear();
    f.controller.onReportRate(3);
    f.settle();
    EXPECT_EQ(reportOffset(f.sent()[1]), 32U + 15U);
}

TEST_P(LightingFlows, EffectTwentyShowsTheKeyColoursAndOnlyThenAClickPaints) {
    lightingOn(0);
    chooseEffect(20);
    // A mode file without entries: every key red, linked, the G keys (position 125) too.
    EXPECT_EQ(f.panelView.frames.at(kQButton), (RgbColour{255, 0, 0}));
    EXPECT_EQ(f.panelView.frames.at(1000), (RgbColour{255, 0, 0}));  // G1: position 125
    f.lighting.onTool(kBaseBrush);
    f.lighting.onBaseColour({0, 0, 255});
    f.settle();
    EXPECT_EQ(f.panelView.frames.at(1000), (RgbColour{0, 0, 255}));  // G1 follows
    f.link.keyboard.trace().clear();
    f.controller.onKeyClick(kQButton);
    f.settle();
    EXPECT_EQ(sentHex(),
              (std::vector<std::string>{kBegin, "04 94 01 11 03 81 00 00 00 00 FF", kEnd}));
    EXPECT_EQ(f.panelView.frames.at(kQButton), (RgbColour{0, 0, 255}));

    chooseEffect(6);
    f.controller.onKeyClick(kQButton);
    f.settle();
    EXPECT_TRUE(f.sent().empty());
}

// A drag over the keys paints every key it passes, the first one too; a plain click paints once
// (through the key click), and nothing is painted with another effect.
TEST_P(LightingFlows, DraggingOverKeysPaintsEachKeyItPasses) {
    lightingOn(0);
    chooseEffect(20);
    f.lighting.onBrushColour({0x10, 0x20, 0x30});
    f.settle();
    f.link.keyboard.trace().clear();
    constexpr int kW = 1045;
    constexpr int kE = 1046;
    ASSERT_TRUE(f.lighting.paintsKeys());
    f.lighting.beginPaintStroke(kQButton);
    f.lighting.paintStrokeOver(kQButton);  // still on Q: nothing yet
    f.settle();
    EXPECT_TRUE(f.sent().empty());
    f.lighting.paintStrokeOver(0);  // between two keys
    f.lighting.paintStrokeOver(kW);
    f.lighting.paintStrokeOver(kW);
    f.lighting.paintStrokeOver(kE);
    f.lighting.endPaintStroke();
    f.settle();
    // Q (43), W (44), E (45): one group each, in that order.
    std::vector<int> painted;
    for (const Report& report : f.sent()) {
        if (report[kOpcodeByte] == kOpWriteKeyColors) {
            painted.push_back(static_cast<int>(reportOffset(report)));
        }
    }
    EXPECT_EQ(painted, (std::vector<int>{3 * 43, 3 * 44, 3 * 45}));  // byte offsets
    for (const int position : {43, 44, 45}) {
        EXPECT_EQ(keyColour(0, position), (RgbColour{0x10, 0x20, 0x30})) << position;
    }
    for (const int key : {kQButton, kW, kE}) {
        EXPECT_EQ(f.panelView.frames.at(key), (RgbColour{0x10, 0x20, 0x30})) << key;
    }
    // After the stroke a move paints nothing; another effect paints nothing at all.
    f.link.keyboard.trace().clear();
    f.lighting.paintStrokeOver(kEscButton);
    chooseEffect(6);
    EXPECT_FALSE(f.lighting.paintsKeys());
    f.lighting.beginPaintStroke(kQButton);
    f.lighting.paintStrokeOver(kW);
    f.lighting.endPaintStroke();
    f.settle();
    EXPECT_TRUE(f.sent().empty());
}

// The preview shows the keys as bright as the keyboard: brightness 0 is dark, 12 half, and the
// per-key colours of effect 20 too.
TEST_P(LightingFlows, ThePreviewFollowsTheBrightness) {
    lightingOn();
    chooseEffect(6);
    f.lighting.onMulticolourToggle();  // one colour: the factory green
    f.settle();
    ASSERT_FALSE(f.lighting.view().multicolour);
    struct Case {
        int brightness;
        RgbColour shown;
    };
    for (const Case c : {Case{24, {0, 255, 0}}, Case{12, {0, 127, 0}}, Case{0, {0, 0, 0}},
                         Case{24, {0, 255, 0}}}) {
        f.lighting.onSlider(LightingSlider::Brightness, c.brightness);
        f.settle();
        f.lighting.onPreviewTimer();
        EXPECT_EQ(f.panelView.frames.at(kEscButton), c.shown) << c.brightness;
    }
    chooseEffect(20);
    f.lighting.onBacklightClicked();  // dark
    f.settle();
    EXPECT_FALSE(f.lighting.view().backlightOn);
    EXPECT_EQ(f.link.keyboard.memory().parameters[1], 0);
    EXPECT_EQ(f.panelView.frames.at(kQButton), (RgbColour{0, 0, 0}));
    f.lighting.onBacklightClicked();
    f.settle();
    EXPECT_EQ(f.link.keyboard.memory().parameters[1], 24);
    EXPECT_NE(f.panelView.frames.at(kQButton), (RgbColour{0, 0, 0}));
}

// The keyboard's profile refresh links every key that shows the base colour to it, whatever its
// file entry says, so such keys (and the G keys) follow the next base colour.
TEST_P(LightingFlows, TheProfileRefreshLinksTheKeysThatShowTheBaseColour) {
    lightingOn(0);
    chooseEffect(20);
    writeText(f.userFolder() / "UserDengColor_0.userd",
              "[PRESENTMODE]\nmode=0\n[Mode0]\n43=0,0,9,0\n125=0,0,9,0\n44=5,5,5,1\n"
              "jcolor=0,0,9\n");
    f.controller.profileChanged();
    f.settle();
    f.lighting.onBaseColour({0, 0x40, 0});
    f.settle();
    EXPECT_EQ(keyColour(0, 43), (RgbColour{0, 0x40, 0}));   // Q showed the base colour
    EXPECT_EQ(keyColour(0, 125), (RgbColour{0, 0x40, 0}));  // the G keys too
    EXPECT_EQ(keyColour(0, 44), (RgbColour{5, 5, 5}));      // W did not
    EXPECT_EQ(f.panelView.frames.at(1143), (RgbColour{0, 0x40, 0}));
}

TEST_P(LightingFlows, ThePreviewRunsOnlyWhileTheLightingIsOnAndTheWindowIsShown) {
    f.keyboardOnProfile(0);
    f.lighting.setWindowShown(true);
    EXPECT_FALSE(previewTimerOn());
    f.lighting.onSwitchClicked();
    f.settle();
    EXPECT_TRUE(previewTimerOn());
    f.lighting.setWindowShown(false);  // hidden or minimised
    EXPECT_FALSE(previewTimerOn());
    // A tick that was already on its way does nothing and keeps the timer off.
    const int frameCalls = f.panelView.frameCalls;
    f.lighting.onPreviewTimer();
    EXPECT_EQ(f.panelView.frameCalls, frameCalls);
    EXPECT_FALSE(previewTimerOn());
    f.lighting.setWindowShown(true);
    EXPECT_TRUE(previewTimerOn());
    f.lighting.onSwitchClicked();
    f.settle();
    EXPECT_FALSE(previewTimerOn());
}

TEST_P(LightingFlows, EffectFourPaintsEveryKeyTheColourOfItsPhase) {
    lightingOn();
    chooseEffect(4);
    // Direction 0 of the factory record: the shared colour runs back two rainbow entries a tick,
    // 190, 188, 186: R(186) = (255, 0, D(26)).
    for (int tick = 0; tick < 3; ++tick) {
        f.lighting.onPreviewTimer();
    }
    EXPECT_EQ(f.panelView.frames.at(kEscButton), (RgbColour{255, 0, 12}));
    EXPECT_EQ(f.panelView.frames.at(kQButton), (RgbColour{255, 0, 12}));
}

TEST_P(LightingFlows, AnEffectChosenOnTheKeyboardStartsItsPreviewOver) {
    lightingOn();
    f.lighting.onMulticolourToggle();  // one colour: green
    chooseEffect(15);
    for (int tick = 0; tick < 3; ++tick) {
        f.lighting.onPreviewTimer();  // the rain falls
    }
    // The keyboard's shortcut chooses another effect and then the rain again.
    auto keyboardChooses = [this](int effect) {
        sim::FirmwareMemory memory = f.link.keyboard.memory();
        memory.parameters[0] = static_cast<std::uint8_t>(effect);
        f.link.keyboard.setMemory(memory);
        f.controller.lightingChanged();
        f.settle();
        ASSERT_EQ(f.lighting.view().arrowEffect, effect);
    };
    keyboardChooses(16);
    f.lighting.onPreviewTimer();
    keyboardChooses(15);
    // Started over: the first drops fall on F7, F10 and Print Screen at level 235.
    f.panelView.frames.clear();
    f.lighting.onPreviewTimer();
    for (const int key : {1023, 1026, 1091}) {
        ASSERT_TRUE(f.panelView.frames.count(key) != 0) << key;
        EXPECT_EQ(f.panelView.frames.at(key), (RgbColour{0, 235, 0})) << key;
    }
}

TEST_P(LightingFlows, ClearingEffectsAndUnchangedColoursCauseNoRepaint) {
    lightingOn();
    f.lighting.onPreviewTimer();  // effect 1 colours the keys
    ASSERT_FALSE(f.panelView.frames.empty());

    chooseEffect(9);
    f.lighting.onPreviewTimer();
    int calls = f.panelView.frameCalls;
    f.lighting.onPreviewTimer();
    f.lighting.onPreviewTimer();
    EXPECT_EQ(f.panelView.frameCalls, calls);

    // Effect 6 with multicolour: a still picture, painted once.
    chooseEffect(6);
    f.lighting.onPreviewTimer();
    EXPECT_EQ(f.panelView.frameCalls, calls + 1);
    calls = f.panelView.frameCalls;
    f.lighting.onPreviewTimer();
    EXPECT_EQ(f.panelView.frameCalls, calls);

    // Effect 20: the key colours, and ticks that paint nothing.
    chooseEffect(20);
    calls = f.panelView.frameCalls;
    f.lighting.onPreviewTimer();
    f.lighting.onPreviewTimer();
    EXPECT_EQ(f.panelView.frameCalls, calls);
}

INSTANTIATE_TEST_SUITE_P(BothControllers, LightingFlows, ::testing::Values(kModel7903, kModel505B),
                         [](const ::testing::TestParamInfo<KeyboardModel>& model) {
                             return model.param.vendorId == 0x0C45 ? std::string("C45_7903")
                                                                   : std::string("320F_505B");
                         });

}  // namespace
}  // namespace quillmar::testing
