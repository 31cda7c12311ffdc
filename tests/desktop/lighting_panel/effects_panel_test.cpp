// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The lighting effects panel against the simulated keyboard: reading and showing, every control's
// write group byte for byte, the switch and its stored state, the defaults.
#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "config/ini_file.h"
#include "desktop/lighting_panel/lighting_panel_ids.h"
#include "desktop/lighting_panel/lighting_switch_store.h"
#include "desktop/lighting_panel/slider_rules.h"
#include "tests/desktop/lighting_panel/panel_fixture.h"

namespace quillmar::testing {
namespace {

using namespace lighting_id;
using Reports = std::vector<std::string>;

TEST(EffectsPanel, EffectSevenWithMulticolourWritesCodeAndMulticolourInOneGroup) {
    PanelFixture f;
    f.readWithSwitchOn();
    ASSERT_TRUE(f.panel.state().multicolour);  // the factory record has multicolour on
    const PanelChange change = f.panel.onEffectChange(f.panelProfile, f.listPosition(7));
    ASSERT_EQ(change.groups.size(), 1u);
    EXPECT_TRUE(change.clearKeyMarks);
    EXPECT_EQ(f.send(change),
              (Reports{kBegin, "04 0E 00 06 01 00 00 00 07", "04 0C 00 06 01 04 00 00 01", kEnd}));
    EXPECT_EQ(f.link.keyboard.memory().parameters[0], 7);
    // Only the controls of groups A, B and F are visible.
    const LightingView view = f.panel.view();
    const std::set<int> shown{kEffectList,      kBrightnessLabel,      kBrightnessSlider,
                              kSpeedLabel,      kSpeedSlider,          kBreathingColourLabel,
                              kBreathingColour, kBreathingMulticolour, kBreathingMulticolourLabel};
    for (const int id : panelGroupedControls()) {
        EXPECT_EQ(view.controlShown(id), shown.count(id) == 1) << id;
    }
    EXPECT_TRUE(view.controlShown(kLightingSwitch));
    EXPECT_FALSE(view.controlShown(kNoProfileNotice));
    EXPECT_EQ(view.selectedPosition, f.listPosition(7));
    EXPECT_EQ(f.panel.state().previewRestart, 0);
}

TEST(EffectsPanel, EachEffectWritesWhatItsSelectionWrites) {
    PanelFixture f;
    f.readWithSwitchOn();
    // Effect 6: one 1-byte write of 6; only groups A and E are shown.
    EXPECT_EQ(f.send(f.panel.onEffectChange(0, f.listPosition(6))),
              (Reports{kBegin, "04 0D 00 06 01 00 00 00 06", kEnd}));
    EXPECT_EQ(f.panel.view().groups, panelGroupsFor(6));
    // Effect 19 has no settings: nothing is written; the effect list and brightness (group A)
    // stay so that another effect can be chosen.
    const PanelChange none = f.panel.onEffectChange(0, f.listPosition(19));
    EXPECT_TRUE(none.sendsNothing());
    PanelGroups onlyA{};
    onlyA[static_cast<std::size_t>(PanelGroup::A)] = true;
    EXPECT_EQ(f.panel.view().groups, onlyA);
    // A position outside the list changes nothing.
    EXPECT_TRUE(f.panel.onEffectChange(0, 99).sendsNothing());
    EXPECT_EQ(f.panel.state().effectCode, 19);
}

TEST(EffectsPanel, ASliderPositionIsWrittenOnceAndTheWheelMovesItDown) {
    PanelFixture f;
    f.readWithSwitchOn();
    f.panel.onEffectChange(0, f.listPosition(7));
    EXPECT_EQ(f.send(f.panel.onSliderMoved(0, LightingSlider::Speed, 20)),
              (Reports{kBegin, "04 0D 00 06 01 02 00 00 04", kEnd}));
    EXPECT_EQ(f.panel.view().speed, (SliderView{20, 45}));
    EXPECT_TRUE(f.panel.onSliderMoved(0, LightingSlider::Speed, 20).sendsNothing());
    // The wheel turned away from the user: one position down, speed one up.
    SliderWheel wheel;
    const int position = wheel.turn(f.panel.view().speed.position, 120);
    EXPECT_EQ(position, 19);
    EXPECT_EQ(f.send(f.panel.onSliderMoved(0, LightingSlider::Speed, position)),
              (Reports{kBegin, "04 0E 00 06 01 02 00 00 05", kEnd}));
    EXPECT_EQ(f.link.keyboard.memory().parameters[2], 5);
    // Brightness: its current value writes nothing, another one its byte.
    EXPECT_TRUE(f.panel.onSliderMoved(0, LightingSlider::Brightness, 24).sendsNothing());
    EXPECT_EQ(f.send(f.panel.onSliderMoved(0, LightingSlider::Brightness, 10)),
              (Reports{kBegin, "04 12 00 06 01 01 00 00 0A", kEnd}));
    // Any other slider id does nothing.
}

TEST(EffectsPanel, ASliderPositionOutOfRangeIsClamped) {
    PanelFixture f;
    f.readWithSwitchOn();
    // A position the slider never sends: shown and written as 0.
    EXPECT_EQ(f.send(f.panel.onSliderMoved(0, LightingSlider::Brightness, -40000)),
              (Reports{kBegin, "04 08 00 06 01 01 00 00 00", kEnd}));
    EXPECT_EQ(f.panel.view().brightness, (SliderView{0, 0}));
    EXPECT_TRUE(f.panel.onSliderMoved(0, LightingSlider::Brightness, -1).sendsNothing());
    // Speed position 10000 is position 24: speed 0.
    EXPECT_EQ(f.send(f.panel.onSliderMoved(0, LightingSlider::Speed, 10000)),
              (Reports{kBegin, "04 09 00 06 01 02 00 00 00", kEnd}));
}

TEST(EffectsPanel, ALightingChangeOnTheKeyboardIsReadWithoutModeNames) {
    PanelFixture f;
    f.readWithSwitchOn();
    f.link.keyboard.pressBrightnessShortcut(-4);
    const LightingReadJob job = f.panel.onLightingChangedTimer(f.panelProfile);
    EXPECT_FALSE(job.withModeNames);
    EXPECT_FALSE(job.userMode);
    ASSERT_EQ(f.panel.applyRead(runLightingRead(f.access, job)), 0);
    f.panel.showLighting(f.panelProfile, f.access.currentProfile());
    EXPECT_EQ(f.panel.view().brightness, (SliderView{20, 20}));
    EXPECT_EQ(f.sent().size(), 7u);
}

TEST(EffectsPanel, ADraggedSliderSendsOneGroupPerPositionInOrder) {
    PanelFixture f;
    f.readWithSwitchOn();
    std::vector<LightingGroup> queued;
    for (int position = 0; position <= kSliderMaxPosition; ++position) {
        const PanelChange change = f.panel.onSliderMoved(0, LightingSlider::Brightness, position);
        queued.insert(queued.end(), change.groups.begin(), change.groups.end());
    }
    // From the factory brightness 24 to 0, then up again through every position.
    ASSERT_EQ(queued.size(), 25u);
    f.link.keyboard.trace().clear();
    sendLightingGroups(f.access, queued);
    std::vector<int> written;
    for (const Report& report : f.link.keyboard.trace().sent()) {
        if (report[kOpcodeByte] == kOpWriteParameters) {
            written.push_back(report[kPayloadOffset]);
        }
    }
    std::vector<int> expected(25);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(f.link.keyboard.trace().sent().size(), 75u);
    EXPECT_EQ(f.link.keyboard.memory().parameters[1], 24);
}

TEST(EffectsPanel, APickedColourTurnsMulticolourOffInTheSameGroup) {
    PanelFixture f;
    f.readWithSwitchOn();
    const PanelChange change = f.panel.onColourPicked(0, RgbColour{0x12, 0x34, 0x56});
    EXPECT_EQ(f.send(change), (Reports{kBegin, "04 0B 00 06 01 04 00 00 00",
                                       "04 AA 00 06 03 05 00 00 12 34 56", kEnd}));
    const LightingView view = f.panel.view();
    EXPECT_FALSE(view.multicolour);
    EXPECT_EQ(view.multicolourPicture, "sjsup.bmp");
    EXPECT_EQ(view.colour, (RgbColour{0x12, 0x34, 0x56}));
    // The toggle turns it on again.
    EXPECT_EQ(f.send(f.panel.onMulticolourToggle(0)),
              (Reports{kBegin, "04 0C 00 06 01 04 00 00 01", kEnd}));
    EXPECT_EQ(f.panel.view().multicolourPicture, "sjsdown.bmp");
}

TEST(EffectsPanel, DirectionAndColourChoice) {
    PanelFixture f;
    f.readWithSwitchOn();
    f.panel.onEffectChange(0, f.listPosition(12));
    EXPECT_EQ(f.panel.view().arrowPlacement.number, 3);
    EXPECT_EQ(f.send(f.panel.onDirection(0, 255)),
              (Reports{kBegin, "04 09 01 06 01 03 00 00 FF", kEnd}));
    EXPECT_EQ(f.panel.view().arrows, (ArrowPictures{"updown.bmp", "downup.bmp"}));
    EXPECT_TRUE(f.panel.onDirection(0, 7).sendsNothing());
    f.panel.onEffectChange(0, f.listPosition(17));
    EXPECT_EQ(f.send(f.panel.onColourChoice(0, 2)),
              (Reports{kBegin, "04 1A 00 06 01 11 00 00 02", kEnd}));
    EXPECT_EQ(f.panel.view().colourChoicePictures[2], "lvok.bmp");
    EXPECT_TRUE(f.panel.onColourChoice(0, 4).sendsNothing());
}

TEST(EffectsPanel, ShowingARecordPutsItsValuesOnTheControls) {
    PanelFixture f;
    auto memory = f.link.keyboard.memory();
    const std::array<std::uint8_t, 18> record{18, 9, 0, 255, 0, 1, 2, 3, 8,
                                              0,  0, 0, 0,   0, 0, 9, 0, 2};
    std::copy(record.begin(), record.end(), memory.parameters.begin() + 32);
    memory.deviceInfo[10] = 1;
    f.link.keyboard.setMemory(memory);
    f.access.forgetProfile();
    f.panelProfile = 1;
    writeText(f.settingsFile(), "[KEYCOLOR]\nDengCheck=1\n");
    ASSERT_EQ(f.read(false), 0);
    const LightingView view = f.panel.view();
    EXPECT_EQ(view.brightness, (SliderView{9, 9}));
    EXPECT_EQ(view.speed, (SliderView{24, 49}));
    EXPECT_EQ(view.reportRate, 3);
    EXPECT_EQ(view.colour, (RgbColour{1, 2, 3}));
    EXPECT_EQ(view.colourChoice, 2);
    EXPECT_EQ(view.arrows, (ArrowPictures{"kuosandown.bmp", "julong.bmp"}));
    EXPECT_EQ(view.arrowPlacement.number, 1);
    EXPECT_EQ(view.groups, panelGroupsFor(18));
    EXPECT_EQ(view.switchPicture, "dengdown.bmp");
    EXPECT_EQ(view.effectCodes.size(), 20u);
    EXPECT_EQ(view.selectedPosition, 17);
}

TEST(EffectsPanel, ReadingWhenTheDeviceInfoFailsEmptiesOnlyTheEffectList) {
    PanelFixture f;
    ASSERT_EQ(f.read(false), 0);
    sim::FaultPlan plan;
    plan.errorReplies = 1;
    f.link.keyboard.setFaultPlan(plan);
    f.link.keyboard.trace().clear();
    const LightingReadJob job = f.panel.prepareRead(0, false);
    EXPECT_EQ(f.panel.applyRead(runLightingRead(f.access, job)), -1);
    EXPECT_EQ(f.sent(), (Reports{"04 2F 00 03 2C 00 00 00"}));
    EXPECT_TRUE(f.panel.state().effects.empty());
    EXPECT_EQ(f.panel.state().effectCode, 1);
    EXPECT_EQ(f.panel.state().brightness, 24);
}

TEST(EffectsPanel, ARecordTheKeyboardDidNotSendKeepsWhatWasKnown) {
    PanelFixture f;
    ASSERT_EQ(f.read(false), 0);
    auto memory = f.link.keyboard.memory();
    memory.parameters[1] = 5;   // profile 0's brightness
    memory.parameters[33] = 6;  // profile 1's brightness
    f.link.keyboard.setMemory(memory);
    sim::FaultPlan plan;
    plan.skipReports = 2;  // ReadDeviceInfo and BeginConfig pass, profile 0's record fails
    plan.errorReplies = 1;
    f.link.keyboard.setFaultPlan(plan);
    ASSERT_EQ(f.read(false), 0);
    // Not zeros: the brightness last read stays.
    EXPECT_EQ(f.panel.state().brightness, 24);
    EXPECT_EQ(f.panel.state().records[1][1], 6);
}

TEST(EffectsPanel, GroupsOutsideTheFourRecordsAreNotSent) {
    PanelFixture f;
    f.readWithSwitchOn();
    EXPECT_TRUE(f.panel.onSliderMoved(4, LightingSlider::Brightness, 3).sendsNothing());
    EXPECT_TRUE(f.panel.onColourPicked(-1, RgbColour{}).sendsNothing());
    LightingGroup colours = singleKeyColourGroup(0, 43, RgbColour{});
    colours.profile = 4;
    EXPECT_EQ(sendLightingGroup(f.link.commands, colours), kBadProfile);
    EXPECT_TRUE(f.sent().empty());
}

TEST(EffectsPanel, WithoutAnEditableProfileOnlyTheNoticeIsShown) {
    PanelFixture f;
    f.readWithSwitchOn(false);
    f.panel.onEffectChange(0, f.listPosition(17));  // its colour choice is on screen
    f.link.keyboard.pressProfileShortcut(3);
    f.access.forgetProfile();
    ASSERT_EQ(f.read(false), 0);
    EXPECT_EQ(f.panelProfile, 3);
    const LightingView view = f.panel.view();
    EXPECT_TRUE(view.noticeShown);
    EXPECT_FALSE(view.switchShown);
    for (const int id : panelGroupedControls()) {
        EXPECT_FALSE(view.controlShown(id)) << id;
    }
    // Writes now go to the fourth record.
    f.panel.leaveLighting();
    EXPECT_EQ(f.send(f.panel.onSliderMoved(f.panelProfile, LightingSlider::Brightness, 3)),
              (Reports{kBegin, "04 6B 00 06 01 61 00 00 03", kEnd}));
}

// No dead end: whatever effect the list or the keyboard gives, the effect list stays shown while
// the lighting is edited, and every listed effect can be chosen from it again.
TEST(EffectsPanel, TheEffectListStaysForEveryEffectAndEveryEffectCanBeChosenAgain) {
    PanelFixture f;
    f.readWithSwitchOn();
    const std::vector<std::uint8_t> listed = f.panel.state().effects;
    ASSERT_EQ(listed.size(), 20u);
    for (std::size_t from = 0; from < listed.size(); ++from) {
        f.panel.onEffectChange(0, static_cast<int>(from));
        const LightingView view = f.panel.view();
        EXPECT_TRUE(view.controlShown(kEffectList)) << "after effect " << int{listed[from]};
        EXPECT_EQ(view.selectedPosition, static_cast<int>(from));
        // Back to effect 1 from the list, and it is written.
        const PanelChange back = f.panel.onEffectChange(0, f.listPosition(1));
        EXPECT_FALSE(back.sendsNothing()) << "from effect " << int{listed[from]};
        EXPECT_EQ(f.panel.state().effectCode, 1);
    }
    // A code the keyboard stores but does not list: nothing selected, the list still shown.
    auto memory = f.link.keyboard.memory();
    memory.parameters[0] = 33;
    f.link.keyboard.setMemory(memory);
    f.readWithSwitchOn();
    EXPECT_EQ(f.panel.view().selectedPosition, -1);
    EXPECT_TRUE(f.panel.view().controlShown(kEffectList));
    EXPECT_TRUE(f.panel.view().controlShown(kBrightnessSlider));
    // With the switch off only the switch shows.
    f.panel.leaveLighting();
    EXPECT_FALSE(f.panel.view().controlShown(kEffectList));
    EXPECT_TRUE(f.panel.view().controlShown(kLightingSwitch));
}

// The backlight switch really turns the keyboard dark (brightness 0 in the shown profile's
// record) and lights it again at the brightness it had, with the lighting edited or not.
TEST(EffectsPanel, TheBacklightSwitchWritesBrightnessZeroAndBack) {
    PanelFixture f;
    ASSERT_EQ(f.read(true), 0);
    ASSERT_FALSE(f.panel.state().lightingOn);
    EXPECT_TRUE(f.panel.view().controlShown(kBacklightSwitch));
    EXPECT_TRUE(f.panel.view().backlightOn);
    // Off: brightness 0 at 32 x profile + 1.
    EXPECT_EQ(f.send(f.panel.onBacklightToggle(0)),
              (Reports{kBegin, "04 08 00 06 01 01 00 00 00", kEnd}));
    EXPECT_EQ(f.link.keyboard.memory().parameters[1], 0);
    EXPECT_FALSE(f.panel.view().backlightOn);
    EXPECT_EQ(f.panel.view().brightness, (SliderView{0, 0}));
    // On: the factory brightness 24 again.
    EXPECT_EQ(f.send(f.panel.onBacklightToggle(0)),
              (Reports{kBegin, "04 20 00 06 01 01 00 00 18", kEnd}));
    EXPECT_TRUE(f.panel.view().backlightOn);

    // Profile 2 with the lighting edited at brightness 10: back on at 10.
    f.selectProfile(2);
    f.readWithSwitchOn();
    f.send(f.panel.onSliderMoved(2, LightingSlider::Brightness, 10));
    f.send(f.panel.onBacklightToggle(2));
    EXPECT_EQ(f.link.keyboard.memory().parameters[64 + 1], 0);
    f.send(f.panel.onBacklightToggle(2));
    EXPECT_EQ(f.link.keyboard.memory().parameters[64 + 1], 10);

    // A keyboard read dark comes back at full brightness.
    auto memory = f.link.keyboard.memory();
    memory.parameters[64 + 1] = 0;
    f.link.keyboard.setMemory(memory);
    LightingPanel fresh(f.files());
    const LightingReadResult result = runLightingRead(f.access, fresh.prepareRead(2, false));
    ASSERT_EQ(fresh.applyRead(result), 0);
    fresh.showLighting(2, 2);
    EXPECT_FALSE(fresh.view().backlightOn);
    f.send(fresh.onBacklightToggle(2));
    EXPECT_EQ(f.link.keyboard.memory().parameters[64 + 1], 24);

    // No editable profile: no switch, nothing written.
    fresh.showLighting(3, 3);
    EXPECT_FALSE(fresh.view().controlShown(kBacklightSwitch));
    EXPECT_TRUE(fresh.onBacklightToggle(3).sendsNothing());
}

// While the lighting is edited a hint says what a key click does; it is hidden otherwise.
TEST(EffectsPanel, TheEditHintSaysWhatAKeyClickDoes) {
    PanelFixture f;
    ASSERT_EQ(f.read(true), 0);
    EXPECT_EQ(f.panel.view().editHintKey, "");
    EXPECT_FALSE(f.panel.view().controlShown(kEditHint));
    f.panel.enterLighting(0);
    struct Case {
        int effect;
        const char* hint;
    };
    for (const Case c : {Case{1, "EditHint"}, Case{20, "EditHintPaint"}, Case{6, "EditHint"},
                         Case{19, "EditHint"}}) {
        f.panel.onEffectChange(0, f.listPosition(c.effect));
        EXPECT_EQ(f.panel.view().editHintKey, c.hint) << c.effect;
        EXPECT_TRUE(f.panel.view().controlShown(kEditHint)) << c.effect;
    }
    f.panel.leaveLighting();
    EXPECT_FALSE(f.panel.view().controlShown(kEditHint));
}

// The R, G and B edits change the colour being edited and send it as a picked colour does:
// the effect's colour (multicolour off), or with effect 20 the brush colour (file only).
TEST(EffectsPanel, TheColourValueEditsSetTheColourBeingEdited) {
    PanelFixture f;
    ASSERT_EQ(f.read(true), 0);
    // Not edited: the edits change nothing.
    EXPECT_EQ(f.panel.view().colourTarget, ColourTarget::None);
    EXPECT_TRUE(f.panel.onColourValueEdited(0, 0, 0x12).sendsNothing());
    f.panel.enterLighting(0);

    f.panel.onEffectChange(0, f.listPosition(7));  // the breathing colour group
    ASSERT_EQ(f.panel.view().colourTarget, ColourTarget::EffectColour);
    EXPECT_EQ(f.panel.view().editedColour, (RgbColour{0, 255, 0}));  // the factory green
    EXPECT_EQ(
        f.send(f.panel.onColourValueEdited(0, 0, 0x12)),
        (Reports{kBegin, "04 0B 00 06 01 04 00 00 00", "04 1F 01 06 03 05 00 00 12 FF 00", kEnd}));
    EXPECT_FALSE(f.panel.state().multicolour);
    EXPECT_EQ(f.panel.view().colour, (RgbColour{0x12, 0xFF, 0}));
    EXPECT_EQ(f.panel.view().editedColour, (RgbColour{0x12, 0xFF, 0}));
    f.send(f.panel.onColourValueEdited(0, 2, 300));  // clamped to 255
    EXPECT_EQ(f.link.keyboard.memory().parameters[7], 255);
    // The same value again, or a channel outside 0..2: nothing.
    EXPECT_TRUE(f.panel.onColourValueEdited(0, 2, 255).sendsNothing());
    EXPECT_TRUE(f.panel.onColourValueEdited(0, 3, 1).sendsNothing());

    f.panel.onEffectChange(0, f.listPosition(6));  // the reaction colour group
    EXPECT_EQ(f.panel.view().colourTarget, ColourTarget::EffectColour);
    f.panel.onEffectChange(0, f.listPosition(4));  // no colour
    EXPECT_EQ(f.panel.view().colourTarget, ColourTarget::None);
    EXPECT_TRUE(f.panel.onColourValueEdited(0, 1, 7).sendsNothing());

    f.panel.onEffectChange(0, f.listPosition(20));
    ASSERT_EQ(f.panel.view().colourTarget, ColourTarget::BrushColour);
    const RgbColour brush = f.panel.userModes().brushColour;
    EXPECT_EQ(f.panel.view().editedColour, brush);
    const PanelChange change = f.panel.onColourValueEdited(0, 1, brush.green == 9 ? 8 : 9);
    EXPECT_TRUE(change.sendsNothing());
    EXPECT_TRUE(change.filesWritten);
    EXPECT_EQ(f.panel.userModes().brushColour.green, brush.green == 9 ? 8 : 9);
    EXPECT_EQ(CIniFile(f.modeFile(0)).GetString("Mode0", "color"),
              colourText(f.panel.userModes().brushColour));
}

TEST(EffectsPanel, TheSwitchStateSurvivesARestartOfTheWindow) {
    PanelFixture f;
    ASSERT_EQ(f.read(true), 0);
    EXPECT_FALSE(f.panel.state().lightingOn);
    bool asked = false;
    const PanelChange on = f.panel.setLightingSwitch(0, [&] {
        asked = true;
        return true;
    });
    EXPECT_TRUE(asked);
    EXPECT_TRUE(on.sendsNothing());
    EXPECT_TRUE(on.clearKeyMarks);
    EXPECT_EQ(CIniFile(f.settingsFile()).GetString("KEYCOLOR", "DengCheck"), "1");
    EXPECT_EQ(f.panel.view().groups, panelGroupsFor(1));

    // A new window reads the stored state.
    LightingPanel again(f.files());
    const LightingReadResult result = runLightingRead(f.access, again.prepareRead(0, true));
    ASSERT_EQ(again.applyRead(result), 0);
    again.showLighting(0, 0);
    EXPECT_TRUE(again.view().switchOn);
    EXPECT_EQ(again.view().groups, panelGroupsFor(1));

    const PanelChange off = again.setLightingSwitch(0, [] { return true; });
    EXPECT_TRUE(off.remarkAssignedKeys);
    EXPECT_FALSE(readLightingSwitch(f.settingsFile()));
    EXPECT_EQ(again.view().groups, PanelGroups{});
    EXPECT_TRUE(again.view().switchShown);
}

TEST(EffectsPanel, TheSwitchStaysOffWhenTheProfileSelectionRefuses) {
    PanelFixture f;
    ASSERT_EQ(f.read(false), 0);
    const PanelChange change = f.panel.setLightingSwitch(0, [] { return false; });
    EXPECT_TRUE(change.sendsNothing());
    EXPECT_FALSE(f.panel.state().lightingOn);
    EXPECT_FALSE(std::filesystem::exists(f.settingsFile()));
}

TEST(EffectsPanel, DefaultsOnProfileTwoWriteTheDefaultRecordAtOffset64) {
    PanelFixture f;
    f.selectProfile(2);
    f.readWithSwitchOn(false);
    f.panel.onEffectChange(2, f.listPosition(12));
    f.panel.onSliderMoved(2, LightingSlider::Speed, 3);
    f.panel.onColourPicked(2, RgbColour{1, 2, 3});
    const PanelChange change = f.panel.restoreDefaultLighting(2);
    const Reports reports = f.send(change);
    ASSERT_EQ(change.groups.size(), 3u);  // effect 1, the user modes (effect 20 is listed), record
    // Effect 1 as chosen from the list, with the multicolour state it found (off).
    EXPECT_EQ(Reports(reports.begin(), reports.begin() + 4),
              (Reports{kBegin, "04 48 00 06 01 40 00 00 01", "04 4B 00 06 01 44 00 00 00", kEnd}));
    EXPECT_EQ(reports[reports.size() - 2],
              "04 87 02 06 20 40 00 00 01 18 02 00 FF 00 FF 00 08 00 00 00 00 00 00 00 00 00 "
              "00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(reports.back(), kEnd);
    const auto parameters = f.link.keyboard.memory().parameters;
    const auto& defaults = defaultLightingRecord();
    EXPECT_TRUE(std::equal(defaults.begin(), defaults.end(), parameters.begin() + 64));
    const LightingView view = f.panel.view();
    EXPECT_EQ(view.brightness, (SliderView{24, 24}));
    EXPECT_EQ(view.speed, (SliderView{22, 47}));
    EXPECT_EQ(view.arrows, (ArrowPictures{"leftup.bmp", "rightdown.bmp"}));
    EXPECT_EQ(view.colour, (RgbColour{0, 255, 0}));
    EXPECT_EQ(view.multicolourPicture, "sjsdown.bmp");
    EXPECT_EQ(view.selectedPosition, f.listPosition(1));
    EXPECT_EQ(view.groups, panelGroupsFor(1));
}

TEST(EffectsPanel, DefaultsDoNothingWithTheSwitchOff) {
    PanelFixture f;
    ASSERT_EQ(f.read(true), 0);
    EXPECT_TRUE(f.panel.restoreDefaultLighting(0).sendsNothing());
}

}  // namespace
}  // namespace quillmar::testing
