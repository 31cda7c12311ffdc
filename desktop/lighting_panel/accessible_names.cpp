// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/lighting_panel/accessible_names.h"

#include "desktop/lighting_panel/direction_arrows.h"
#include "desktop/lighting_panel/lighting_panel_ids.h"

namespace quillmar {

// Builds one entry per control from a fixed table of control id and language key. A label and the
// control it labels share a key, so both read the same. Only the two arrow keys depend on
// arrowEffect, so the names must be built again when the arrows are drawn for another effect.
// Example: arrowEffect 12 names kFirstArrow by "FXUp" and kSecondArrow by "FXDown".
std::vector<AccessibleName> lightingAccessibleNames(const LanguageTexts& texts, int arrowEffect) {
    using namespace lighting_id;
    const ArrowSenseKeys senses = arrowSenseKeys(arrowEffect);
    // The returned list keeps this order, one entry per row.
    const std::pair<int, std::string_view> keys[] = {
        {kLightingSwitch, "Deng"},
        {kLightingLabel, "Deng"},
        {kBacklightSwitch, "Backlight"},
        {kEffectList, "Effect"},
        {kBrightnessLabel, "Light"},
        {kBrightnessSlider, "Light"},
        {kSpeedLabel, "Speed"},
        {kSpeedSlider, "Speed"},
        {kDirectionLabel, "FX"},
        {kFirstArrow, senses.first},
        {kSecondArrow, senses.second},
        {kReactionColourLabel, "Color"},
        {kReactionColour, "Color"},
        {kReactionMulticolour, "DC"},
        {kReactionMulticolourLabel, "DC"},
        {kBreathingColourLabel, "Color"},
        {kBreathingColour, "Color"},
        {kBreathingMulticolour, "DC"},
        {kBreathingMulticolourLabel, "DC"},
        {kChoiceRed, "ChoiceRed"},
        {kChoiceYellow, "ChoiceYellow"},
        {kChoiceGreen, "ChoiceGreen"},
        {kChoiceBlue, "ChoiceBlue"},
        {kBrushColourLabel, "Color"},
        {kBrushColour, "Color"},
        {kBaseColourLabel, "JColor"},
        {kBaseColour, "JColor"},
        {kToolLabel, "Tool"},
        {kColourBrushTool, "ToolColor"},
        {kBaseBrushTool, "ToolBase"},
        {kUserModeList, "UserMode"},
        {kUserModeNameField, "ModeName"},
        {kColourEditRed, "EditRed"},
        {kColourEditGreen, "EditGreen"},
        {kColourEditBlue, "EditBlue"},
    };
    std::vector<AccessibleName> names;
    // Every key, the arrow keys included, is looked up through lightText, which reads section
    // "LIGHT" of the language texts.
    for (const auto& [id, key] : keys) {
        names.push_back({id, texts.lightText(key)});
    }
    return names;
}

// Gives one item per code, in the order of `codes`, so list position i names codes[i]. Each code
// is looked up by its decimal text. Example: code 7 is looked up as "7".
std::vector<std::string> effectNames(const LanguageTexts& texts,
                                     std::span<const std::uint8_t> codes) {
    std::vector<std::string> names;
    for (const std::uint8_t code : codes) {
        names.push_back(texts.modeText(std::to_string(code)));
    }
    return names;
}

}  // namespace quillmar
