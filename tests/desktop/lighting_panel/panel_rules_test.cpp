// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The rules of the lighting panel that need no keyboard: which controls an effect shows, the
// sliders and the mouse wheel, the arrows, the colour edits, the key colour buttons, and what is
// shown for values outside their range.
#include <gtest/gtest.h>

#include <set>

#include "desktop/lighting_panel/colour_edit.h"
#include "desktop/lighting_panel/direction_arrows.h"
#include "desktop/lighting_panel/lighting_panel_ids.h"
#include "desktop/lighting_panel/lighting_view.h"
#include "desktop/lighting_panel/panel_visibility.h"
#include "desktop/lighting_panel/slider_rules.h"
#include "desktop/main_window/main_window_ids.h"
#include "lighting/key_colour_keys.h"

namespace quillmar {
namespace {

using namespace lighting_id;

TEST(PanelVisibility, EachEffectShowsItsGroups) {
    struct Case {
        int effect;
        const char* groups;  // letters of the shown groups
    };
    const Case cases[] = {
        {0, ""},     {1, "ABCF"}, {2, "ABCF"}, {3, "ABCF"}, {4, "AB"},   {5, "ABF"},
        {6, "AE"},   {7, "ABF"},  {8, "ABF"},  {9, "ABF"},  {10, "ABF"}, {11, "AB"},
        {12, "ABC"}, {13, "ABF"}, {14, "ABF"}, {15, "ABF"}, {16, "AE"},  {17, "AD"},
        {18, "AC"},  {19, ""},    {20, "AG"},  {21, ""},    {255, ""},
    };
    for (const Case& c : cases) {
        const PanelGroups groups = panelGroupsFor(c.effect);
        std::string shown;
        for (std::size_t g = 0; g < kPanelGroupCount; ++g) {
            if (groups[g]) {
                shown += static_cast<char>('A' + g);
            }
        }
        EXPECT_EQ(shown, c.groups) << "effect " << c.effect;
    }
}

TEST(PanelVisibility, EveryGroupedControlBelongsToExactlyOneGroup) {
    std::set<int> seen;
    std::size_t total = 0;
    for (std::size_t g = 0; g < kPanelGroupCount; ++g) {
        for (const int id : panelGroupControls(static_cast<PanelGroup>(g))) {
            EXPECT_TRUE(seen.insert(id).second) << id;
            EXPECT_EQ(panelGroupOf(id), static_cast<int>(g)) << id;
            ++total;
        }
    }
    EXPECT_EQ(total, panelGroupedControls().size());
    EXPECT_EQ(seen.size(), 28u);
    // The switch, the notice, the colour edits and the busy picture are outside the table.
    for (const int id : {kLightingSwitch, kLightingLabel, kNoProfileNotice, kColourEditRed,
                         static_cast<int>(kIdBusy)}) {
        EXPECT_EQ(panelGroupOf(id), -1) << id;
    }
}

TEST(Sliders, PositionsValuesAndPictures) {
    // A stored speed 0 puts the slider at 24 with "49.bmp"; speed 24 at 0 with "25.bmp".
    EXPECT_EQ(speedSliderPosition(0), 24);
    EXPECT_EQ(speedPicture(speedSliderPosition(0)), 49);
    EXPECT_EQ(speedSliderPosition(24), 0);
    EXPECT_EQ(speedPicture(speedSliderPosition(24)), 25);
    EXPECT_EQ(speedOfPosition(20), 4);
    EXPECT_EQ(brightnessOfPosition(7), 7);
    EXPECT_EQ(brightnessPicture(7), 7);
    EXPECT_EQ(sliderPictureFile(47), "47.bmp");
    // Positions a slider did not check are clamped before use.
    EXPECT_EQ(brightnessOfPosition(300), 24);
    EXPECT_EQ(brightnessOfPosition(-5), 0);
    EXPECT_EQ(speedOfPosition(-5), 24);
    EXPECT_EQ(speedPicture(99), 49);
    // Stored values above 24 are shown at the end of the range.
    EXPECT_EQ(brightnessSliderPosition(200), 24);
    EXPECT_EQ(speedSliderPosition(200), 0);
}

TEST(Sliders, TheWheelAwayFromTheUserMovesDownAndTowardsUp) {
    SliderWheel wheel;
    EXPECT_EQ(wheel.turn(20, 120), 19);
    EXPECT_EQ(wheel.turn(19, -120), 20);
    EXPECT_EQ(wheel.turn(20, 240), 18);  // two notches in one event
    EXPECT_EQ(wheel.turn(0, 120), 0);    // stays in range
    EXPECT_EQ(wheel.turn(24, -120), 24);
    // Small steps add up to a notch; a turn the other way starts afresh.
    EXPECT_EQ(wheel.turn(10, 60), 10);
    EXPECT_EQ(wheel.turn(10, 60), 9);
    EXPECT_EQ(wheel.turn(9, 60), 9);
    EXPECT_EQ(wheel.turn(9, -60), 9);
    EXPECT_EQ(wheel.turn(9, -60), 10);
}

TEST(DirectionArrows, PicturesByEffectAndDirection) {
    struct Case {
        int effect;
        int direction;
        ArrowPictures pictures;
    };
    const Case cases[] = {
        {1, 255, {"leftdown.bmp", "rightup.bmp"}}, {1, 0, {"leftup.bmp", "rightdown.bmp"}},
        {3, 7, {"leftup.bmp", "rightdown.bmp"}},   {12, 255, {"updown.bmp", "downup.bmp"}},
        {12, 0, {"upup.bmp", "downdown.bmp"}},     {18, 255, {"kuosandown.bmp", "julong.bmp"}},
        {18, 0, {"kuosan.bmp", "julongdown.bmp"}}, {0, 255, {"leftdown.bmp", "rightup.bmp"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(arrowPictures(c.effect, c.direction), c.pictures)
            << c.effect << "/" << c.direction;
    }
}

TEST(DirectionArrows, PlacementsByEffect) {
    for (int effect = 0; effect <= 20; ++effect) {
        const ArrowPlacement placement = arrowPlacementOf(effect);
        const int expected = (effect >= 1 && effect <= 3) ? 2 : effect == 12 ? 3 : 1;
        EXPECT_EQ(placement.number, expected) << effect;
    }
    EXPECT_EQ(arrowPlacementOf(2).labelKey, "CONTROL_BLFXStatic2");
    EXPECT_EQ(arrowPlacementOf(12).firstArrowKey, "CONTROL_BLFXLStaPic3");
    EXPECT_EQ(arrowPlacementOf(18).secondArrowKey, "CONTROL_BLFXRStaPic");
}

TEST(ColourEdit, DigitsOnlyAndAtMost255) {
    struct Case {
        const char* typed;
        int value;
        const char* shown;
    };
    const Case cases[] = {
        {"300", 255, "255"}, {"255", 255, "255"}, {"256", 255, "255"},
        {"0", 0, "0"},       {"007", 7, "7"},     {"12a3", 123, "123"},
        {"", 0, ""},         {"abc", 0, ""},      {"99999999999999999999", 255, "255"},
    };
    for (const Case& c : cases) {
        const ColourEditValue edit = clampColourEdit(c.typed);
        EXPECT_EQ(edit.value, c.value) << c.typed;
        EXPECT_EQ(edit.text, c.shown) << c.typed;
    }
}

TEST(KeyColourButtons, TheKeysFnAndGKeysWithTheirPositions) {
    const auto& buttons = keyColourButtons();
    std::set<int> ids;
    std::set<int> positions;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_TRUE(ids.insert(buttons[i].buttonId).second) << buttons[i].buttonId;
        EXPECT_GE(buttons[i].position, 0);
        EXPECT_LT(buttons[i].position, kKeyColourPositions);
        if (isPaintableKey(i)) {
            EXPECT_TRUE(positions.insert(buttons[i].position).second) << buttons[i].position;
            EXPECT_NE(buttons[i].position, kGKeyPosition);
        } else {
            EXPECT_TRUE(isGKey(i));
            EXPECT_EQ(buttons[i].position, kGKeyPosition);
        }
    }
    EXPECT_EQ(positions.size(), 106u);  // 105 keys and Fn
    const auto at = [&](int id) { return buttons[*keyColourButtonIndex(id)].position; };
    EXPECT_EQ(at(1044), 43);                   // Q
    EXPECT_EQ(at(1022), 0);                    // Esc
    EXPECT_EQ(at(1174), 110);                  // Fn
    EXPECT_EQ(at(1088), 111);                  // App
    EXPECT_EQ(at(1119), 124);                  // keypad .
    EXPECT_EQ(at(1143), 125);                  // G9
    EXPECT_FALSE(keyColourButtonIndex(1057));  // the hidden button
}

TEST(LightingView, OutOfRangeStoredValuesAreClampedForShowingOnly) {
    LightingState state;
    state.brightness = 30;
    state.speed = 40;
    state.colourChoice = 9;
    state.reportRate = 3;
    const LightingView view = lightingView(state, UserModeState{});
    EXPECT_EQ(view.brightness, (SliderView{24, 24}));
    EXPECT_EQ(view.speed, (SliderView{0, 25}));
    EXPECT_EQ(view.colourChoice, 0);
    EXPECT_EQ(view.colourChoicePictures[0], "hongok.bmp");
    EXPECT_EQ(view.colourChoicePictures[3], "lan.bmp");
    // The state keeps what the keyboard stores.
    EXPECT_EQ(state.brightness, 30);
    EXPECT_EQ(state.speed, 40);
}

TEST(LightingView, UserModeControls) {
    UserModeState modes;
    modes.presentMode = 12;  // outside the list: nothing is selected
    modes.tool = kBaseBrush;
    const LightingView view = lightingView(LightingState{}, modes);
    EXPECT_EQ(view.selectedMode, -1);
    EXPECT_EQ(view.colourBrushPicture, "user1up.bmp");
    EXPECT_EQ(view.baseBrushPicture, "user2down.bmp");
    modes.presentMode = 3;
    modes.tool = kColourBrush;
    const LightingView other = lightingView(LightingState{}, modes);
    EXPECT_EQ(other.selectedMode, 3);
    EXPECT_EQ(other.colourBrushPicture, "user1down.bmp");
    EXPECT_EQ(other.baseBrushPicture, "user2up.bmp");
}

}  // namespace
}  // namespace quillmar
