// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/lighting_panel/lighting_view.h"

#include <algorithm>

#include "desktop/lighting_panel/lighting_panel_ids.h"
#include "desktop/lighting_panel/slider_rules.h"

namespace quillmar {
namespace {

// Pictures of the four colour choices in the order of their values 0..3, the order of
// kColourChoiceIds; kChoiceSelected holds the selected picture of each at the same index.
constexpr std::array<const char*, 4> kChoiceNormal{"hong.bmp", "huang.bmp", "lv.bmp", "lan.bmp"};
constexpr std::array<const char*, 4> kChoiceSelected{"hongok.bmp", "huangok.bmp", "lvok.bmp",
                                                     "lanok.bmp"};

}  // namespace

// The lighting switch, its label and the backlight switch follow switchShown. The edit hint is
// visible while it has a key, and the notice follows noticeShown. Every other id is looked up in
// its panel group, and an id in no group (group -1) is hidden.
bool LightingView::controlShown(int controlId) const {
    if (controlId == lighting_id::kLightingSwitch || controlId == lighting_id::kLightingLabel ||
        controlId == lighting_id::kBacklightSwitch) {
        return switchShown;
    }
    if (controlId == lighting_id::kEditHint) {
        return !editHintKey.empty();
    }
    if (controlId == lighting_id::kNoProfileNotice) {
        return noticeShown;
    }
    const int group = panelGroupOf(controlId);
    return group >= 0 && groups[static_cast<std::size_t>(group)];
}

// No target while the switch is off or there is no editable profile. Effect 20 edits the user
// mode's brush colour. Any other effect edits its own colour only when group E or F, the reaction
// or breathing colour controls, is shown: effect 6 (group E) gives EffectColour, and effect 4
// (neither group) gives None.
ColourTarget colourTargetOf(const LightingState& state) {
    if (!state.lightingOn || state.noProfile) {
        return ColourTarget::None;
    }
    if (state.activeEffect == 20) {
        return ColourTarget::BrushColour;
    }
    const PanelGroups groups = panelGroupsFor(state.activeEffect);
    const bool colourShown = groups[static_cast<std::size_t>(PanelGroup::E)] ||
                             groups[static_cast<std::size_t>(PanelGroup::F)];
    return colourShown ? ColourTarget::EffectColour : ColourTarget::None;
}

// Derives every shown value from the lighting state and the user-mode state alone, without reading
// any widget, so the same two states always give the same view.
LightingView lightingView(const LightingState& state, const UserModeState& modes) {
    LightingView view;
    view.switchOn = state.lightingOn;
    view.switchPicture = state.lightingOn ? "dengdown.bmp" : "dengup.bmp";
    view.switchShown = !state.noProfile;
    view.noticeShown = state.noProfile;

    view.effectCodes = state.effects;
    view.selectedPosition = state.selectedPosition;
    // Without an editable profile only the notice is shown.
    view.groups = panelGroupsFor(state.noProfile ? kNoActiveEffect : state.activeEffect);
    // While the lighting is being edited the effect list and brightness stay, whatever effect is
    // chosen ("Lights off", a code without settings, or one the list does not hold), so that any
    // effect can be chosen again.
    if (state.lightingOn && !state.noProfile) {
        // Group A is the effect list, the brightness label and the brightness slider.
        view.groups[static_cast<std::size_t>(PanelGroup::A)] = true;
    }

    // The record's brightness and speed stay as stored, even above 24; only the slider positions
    // come from the slider rules, and each channel picture follows from its position.
    const int brightnessPosition = brightnessSliderPosition(state.brightness);
    view.brightness = {brightnessPosition, brightnessPicture(brightnessPosition)};
    const int speedPosition = speedSliderPosition(state.speed);
    view.speed = {speedPosition, speedPicture(speedPosition)};

    view.colour = state.colour;
    view.multicolour = state.multicolour;
    view.multicolourPicture = state.multicolour ? "sjsdown.bmp" : "sjsup.bmp";

    // A stored choice above kMaxColourChoice is shown as 0. For example, a stored 7 gives choice
    // 0, and only the first picture takes its selected form.
    view.colourChoice = state.colourChoice <= kMaxColourChoice ? state.colourChoice : 0;
    // Only the picture at the chosen index takes its selected variant; the other three keep their
    // normal pictures.
    for (std::size_t i = 0; i < view.colourChoicePictures.size(); ++i) {
        view.colourChoicePictures[i] =
            static_cast<int>(i) == view.colourChoice ? kChoiceSelected[i] : kChoiceNormal[i];
    }

    // The arrows' placement and pictures follow arrowEffect, not activeEffect. The first arrow
    // counts as selected only when the direction equals kDirectionFirst.
    view.arrowEffect = state.arrowEffect;
    view.arrowPlacement = arrowPlacementOf(state.arrowEffect);
    view.arrows = arrowPictures(state.arrowEffect, state.direction);
    view.firstArrowSelected = state.direction == kDirectionFirst;
    // A stored report rate above kMaxReportRate is capped, so that one of the window's buttons can
    // still be checked.
    view.reportRate = std::min<int>(state.reportRate, kMaxReportRate);

    view.modeNames = modes.modeNames;
    view.selectedMode = modes.presentModeListed() ? modes.presentMode : -1;
    view.baseColour = modes.baseColour;
    view.brushColour = modes.brushColour;
    view.tool = modes.tool;
    // Each tool button shows its pressed picture only when it is the current tool, so a tool value
    // that matches neither leaves both raised.
    view.colourBrushPicture = modes.tool == kColourBrush ? "user1down.bmp" : "user1up.bmp";
    view.baseBrushPicture = modes.tool == kBaseBrush ? "user2down.bmp" : "user2up.bmp";

    // Key colours show as frames only while effect 20 is edited with the switch on and an editable
    // profile.
    view.keyColoursShown = state.lightingOn && !state.noProfile && state.activeEffect == 20;
    // Read from the stored record, so brightness 0 shows the backlight as off.
    view.backlightOn = state.brightness > 0;
    view.colourTarget = colourTargetOf(state);
    // The value edits show the brush colour only for the brush target; in every other case, None
    // included, they show the effect's colour.
    view.editedColour =
        view.colourTarget == ColourTarget::BrushColour ? modes.brushColour : state.colour;
    // Outside editing, editHintKey stays empty, and controlShown then hides hint 1223.
    if (state.lightingOn && !state.noProfile) {
        // Key clicks paint keys with the user mode, and do nothing with the other effects.
        view.editHintKey = state.activeEffect == 20 ? "EditHintPaint" : "EditHint";
    }
    return view;
}

}  // namespace quillmar
