// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The accessible names of the lighting panel in both shipped languages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "desktop/lighting_panel/accessible_names.h"
#include "desktop/lighting_panel/lighting_panel_ids.h"
#include "desktop/lighting_panel/panel_visibility.h"

namespace quillmar {
namespace {

// Appends "data" to the QUILLMAR_SOURCE_DIR environment variable, or to "." when that variable is
// unset.
std::filesystem::path sourceData() {
    const char* source = std::getenv("QUILLMAR_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : ".") / "data";
}

// Every test here builds its texts the same way, with an empty registry key and a callback that
// always returns 0. Only the language number differs.
LanguageTexts texts(std::uint32_t language) {
    return LanguageTexts(
        LanguageSetup{sourceData(), UserRegistryKey{}, [] { return std::uint16_t{0}; }, language});
}

TEST(AccessibleNames, EveryPanelControlHasANameInBothLanguages) {
    for (const std::uint32_t language : {kLanguageEnglish, kLanguageChinese}) {
        const LanguageTexts language_texts = texts(language);
        // The second argument is an effect code. It only decides the words for the two direction
        // arrows (see the English test below), so 1 serves here for checking names in general.
        const auto names = lightingAccessibleNames(language_texts, 1);
        std::set<int> named;
        for (const AccessibleName& name : names) {
            EXPECT_FALSE(name.name.empty()) << name.controlId;
            // kMissingText is the placeholder for a text that was not found. Failing on it names
            // both the control id and the language.
            EXPECT_NE(name.name, kMissingText) << name.controlId << " in " << language;
            named.insert(name.controlId);
        }
        // Each grouped control must be named exactly once. The lighting switch and the user mode
        // name field are checked separately below.
        for (const int id : panelGroupedControls()) {
            EXPECT_EQ(named.count(id), 1u) << id;
        }
        EXPECT_EQ(named.count(lighting_id::kLightingSwitch), 1u);
        EXPECT_EQ(named.count(lighting_id::kUserModeNameField), 1u);
        for (const std::string& effect :
             effectNames(language_texts, std::vector<std::uint8_t>{1, 20})) {
            EXPECT_NE(effect, kMissingText);
        }
    }
}

TEST(AccessibleNames, EnglishNamesAndTheArrowsBySense) {
    const LanguageTexts english = texts(kLanguageEnglish);
    // Returns the first matching name, or an empty string when the id is absent, so a missing
    // control fails the comparison instead of the test stopping.
    const auto nameOf = [](const std::vector<AccessibleName>& names, int id) {
        for (const AccessibleName& name : names) {
            if (name.controlId == id) {
                return name.name;
            }
        }
        return std::string();
    };
    using namespace lighting_id;
    const auto leftRight = lightingAccessibleNames(english, 2);
    EXPECT_EQ(nameOf(leftRight, kLightingSwitch), "Edit lighting");
    EXPECT_EQ(nameOf(leftRight, kBacklightSwitch), "Backlight");
    EXPECT_EQ(nameOf(leftRight, kEffectList), "Effect");
    EXPECT_EQ(nameOf(leftRight, kBrightnessSlider), "Brightness");
    EXPECT_EQ(nameOf(leftRight, kSpeedSlider), "Speed");
    EXPECT_EQ(nameOf(leftRight, kBreathingColour), "Color");
    EXPECT_EQ(nameOf(leftRight, kBaseColour), "Base color");
    EXPECT_EQ(nameOf(leftRight, kFirstArrow), "Direction: left");
    EXPECT_EQ(nameOf(leftRight, kSecondArrow), "Direction: right");
    // The same control ids get other words as the effect changes: code 2 gives left/right, 12
    // gives up/down and 18 gives outward/inward.
    const auto upDown = lightingAccessibleNames(english, 12);
    EXPECT_EQ(nameOf(upDown, kFirstArrow), "Direction: up");
    EXPECT_EQ(nameOf(upDown, kSecondArrow), "Direction: down");
    const auto outIn = lightingAccessibleNames(english, 18);
    EXPECT_EQ(nameOf(outIn, kFirstArrow), "Direction: outward");
    EXPECT_EQ(nameOf(outIn, kSecondArrow), "Direction: inward");
    // The names come back in the order of the codes given: 6 is "Static" and 20 is "Custom".
    EXPECT_EQ(effectNames(english, std::vector<std::uint8_t>{6, 20}),
              (std::vector<std::string>{"Static", "Custom"}));
}

}  // namespace
}  // namespace quillmar
