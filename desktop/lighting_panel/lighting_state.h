// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the lighting panel holds between reads: the four lighting records as last read, the
// effect list, the fields of the shown profile's record, the lighting switch, and the state of
// the user lighting modes of the shown profile. The shown profile itself (panelProfile) belongs
// to the main window and is passed to each operation.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/lighting_panel/panel_visibility.h"
#include "lighting/lighting_record.h"
#include "lighting/user_mode_file.h"

namespace quillmar {

struct LightingState {
    std::array<LightingRecordBytes, kLightingSlotCount> records{};
    std::vector<std::uint8_t> effects;  // effect list: codes of the non-empty slots, slot order
    int selectedPosition = -1;          // selected entry of the effect list, -1 none

    // Fields of the shown profile's record. Kept as stored: brightness and speed above 24 stay
    // so (only what is shown is clamped).
    std::uint8_t effectCode = 0;
    std::uint8_t brightness = 0;
    std::uint8_t speed = 0;  // the keyboard's value; the slider shows 24 - speed
    std::uint8_t direction = 0;
    bool multicolour = false;
    RgbColour colour;               // both colour buttons show it
    std::uint8_t reportRate = 0;    // 0..3
    std::uint8_t colourChoice = 0;  // as stored; shown as red when above 3

    bool lightingOn = false;
    // The brightness the backlight comes back on with after it was turned off (1..24).
    std::uint8_t litBrightness = kMaxBrightness;
    // The effect whose controls are shown (kNoActiveEffect: none, as with the switch off).
    int activeEffect = kNoActiveEffect;
    // The effect whose arrow pictures and placement are shown.
    int arrowEffect = 0;
    // Set to 0 whenever the effect changes, so that the preview starts over; the preview sets it
    // to 1 once it has.
    int previewRestart = 0;
    // The last showLighting found the keyboard without an editable profile.
    bool noProfile = false;
    // Device info byte 10 of the last successful read, -1 before.
    int activeProfile = -1;

    // The code of the selected list entry, 0 when nothing is selected.
    int selectedEffectCode() const;
    bool listsEffect(int code) const;
};

// User modes of the shown profile.
struct UserModeState {
    int presentMode = 0;  // may be outside 0..9 when the file says so: then nothing is selected
    int tool = kColourBrush;
    RgbColour baseColour;
    RgbColour brushColour;
    std::array<std::string, kUserModeCount> modeNames{};

    UserModeSettings settings() const { return {tool, baseColour, brushColour}; }
    bool presentModeListed() const { return presentMode >= 0 && presentMode < kUserModeCount; }
};

}  // namespace quillmar
