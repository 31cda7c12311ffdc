// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the lighting panel shows, computed from its state: the widgets show this and decide
// nothing. Controls the panel never touches (the colour edits, the web buttons, the busy
// picture) are not part of it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/lighting_panel/direction_arrows.h"
#include "desktop/lighting_panel/lighting_state.h"
#include "desktop/lighting_panel/panel_visibility.h"
#include "lighting/key_colour_mirror.h"

namespace quillmar {

struct SliderView {
    int position = 0;  // 0..24
    int picture = 0;   // channel picture number: sliderPictureFile(picture)

    bool operator==(const SliderView&) const = default;
};

// Which colour the colour value edits change.
enum class ColourTarget { None, EffectColour, BrushColour };

struct LightingView {
    // Lighting switch 1167 with its label 1171.
    bool switchShown = true;
    bool switchOn = false;
    std::string switchPicture;  // "dengdown.bmp" on, "dengup.bmp" off
    // Notice 1201: the keyboard has no editable profile.
    bool noticeShown = false;
    // Backlight switch 1222: shown with the lighting switch; on while the brightness is not 0.
    bool backlightOn = true;
    // Hint 1223 while the lighting is edited: the language key (section "LIGHT") of what a key
    // click does; empty when the hint is hidden.
    std::string editHintKey;

    // Effect list 1146: one entry per code (names: modeText of the code in decimal).
    std::vector<std::uint8_t> effectCodes;
    int selectedPosition = -1;

    PanelGroups groups{};

    SliderView brightness;  // 1178
    SliderView speed;       // 1179

    RgbColour colour;  // colour buttons 1152 and 1155
    bool multicolour = false;
    std::string multicolourPicture;  // toggles 1156 and 1175: "sjsdown.bmp" on, "sjsup.bmp" off

    int colourChoice = 0;  // 0..3; the selected one of 1194..1197
    std::array<std::string, 4> colourChoicePictures;

    ArrowPlacement arrowPlacement;
    ArrowPictures arrows;             // 1149 and 1150
    bool firstArrowSelected = false;  // direction 255: the first arrow is the selected one
    int arrowEffect = 0;              // the effect the arrows are drawn for (their sense)

    int reportRate = 0;  // the checked report-rate button of the main window

    // User-mode controls (group G).
    std::array<std::string, 10> modeNames;
    int selectedMode = -1;  // -1: a present mode outside 0..9 selects nothing
    RgbColour baseColour;   // 1162
    RgbColour brushColour;  // 1160
    int tool = 0;
    std::string colourBrushPicture;  // 1164
    std::string baseBrushPicture;    // 1165

    // Colour value edits 1208..1210: the colour being edited (the effect's colour, or the user
    // mode's brush colour with effect 20), enabled only while there is one.
    ColourTarget colourTarget = ColourTarget::None;
    RgbColour editedColour;

    // The key buttons show their key colours as frames (effect 20 with the switch on); the
    // colour of a button is KeyColourMirror::buttonColour(panelProfile, id).
    bool keyColoursShown = false;

    bool groupShown(PanelGroup group) const { return groups[static_cast<std::size_t>(group)]; }
    // Whether a panel control is visible: the grouped controls by their group, the switch and
    // its label, the notice; false for any other id.
    bool controlShown(int controlId) const;
};

LightingView lightingView(const LightingState& state, const UserModeState& modes);

// The colour the value edits change for that state (see LightingView::colourTarget).
ColourTarget colourTargetOf(const LightingState& state);

}  // namespace quillmar
