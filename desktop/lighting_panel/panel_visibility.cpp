// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/lighting_panel/panel_visibility.h"

#include <algorithm>
#include <initializer_list>

#include "desktop/lighting_panel/lighting_panel_ids.h"

namespace quillmar {
namespace {

using namespace lighting_id;

// Controls of each group. panelGroupOf checks the groups A..G in turn and returns the first group
// that holds an id, so each id belongs in one group only.
constexpr std::array<int, 3> kGroupA{kEffectList, kBrightnessLabel, kBrightnessSlider};
constexpr std::array<int, 2> kGroupB{kSpeedLabel, kSpeedSlider};
constexpr std::array<int, 3> kGroupC{kDirectionLabel, kFirstArrow, kSecondArrow};
constexpr std::array<int, 4> kGroupD{kChoiceRed, kChoiceYellow, kChoiceGreen, kChoiceBlue};
constexpr std::array<int, 4> kGroupE{kReactionColourLabel, kReactionColour, kReactionMulticolour,
                                     kReactionMulticolourLabel};
constexpr std::array<int, 4> kGroupF{kBreathingColourLabel, kBreathingColour, kBreathingMulticolour,
                                     kBreathingMulticolourLabel};
constexpr std::array<int, 8> kGroupG{kBrushColourLabel, kBrushColour, kBaseColourLabel,
                                     kBaseColour,       kToolLabel,   kColourBrushTool,
                                     kBaseBrushTool,    kUserModeList};

// Every grouped control: the arrays of groups A..G joined in that order, 3+2+3+4+4+4+8 = 28 ids. A
// control added to a group has to be added here as well.
constexpr std::array<int, 28> kAllGrouped{kEffectList,
                                          kBrightnessLabel,
                                          kBrightnessSlider,
                                          kSpeedLabel,
                                          kSpeedSlider,
                                          kDirectionLabel,
                                          kFirstArrow,
                                          kSecondArrow,
                                          kChoiceRed,
                                          kChoiceYellow,
                                          kChoiceGreen,
                                          kChoiceBlue,
                                          kReactionColourLabel,
                                          kReactionColour,
                                          kReactionMulticolour,
                                          kReactionMulticolourLabel,
                                          kBreathingColourLabel,
                                          kBreathingColour,
                                          kBreathingMulticolour,
                                          kBreathingMulticolourLabel,
                                          kBrushColourLabel,
                                          kBrushColour,
                                          kBaseColourLabel,
                                          kBaseColour,
                                          kToolLabel,
                                          kColourBrushTool,
                                          kBaseBrushTool,
                                          kUserModeList};

// Whether the effect is one of the listed codes, by a linear search of the short literal list.
bool among(int effect, std::initializer_list<int> effects) {
    return std::find(effects.begin(), effects.end(), effect) != effects.end();
}

}  // namespace

// The control ids of one group. A value outside A..G falls through the switch and gets an empty
// span.
std::span<const int> panelGroupControls(PanelGroup group) {
    switch (group) {
        case PanelGroup::A:
            return kGroupA;
        case PanelGroup::B:
            return kGroupB;
        case PanelGroup::C:
            return kGroupC;
        case PanelGroup::D:
            return kGroupD;
        case PanelGroup::E:
            return kGroupE;
        case PanelGroup::F:
            return kGroupF;
        case PanelGroup::G:
            return kGroupG;
    }
    return {};
}

// The groups shown for an effect. Effect 1 shows A, B, C and F; effect 6 shows A and E; effect 17
// shows A and D; effect 20 shows A and G; effects 0 and 19 show none.
PanelGroups panelGroupsFor(int activeEffect) {
    const int e = activeEffect;
    PanelGroups groups{};
    // Group A covers effects 1..18 and 20, leaving out 19.
    groups[static_cast<std::size_t>(PanelGroup::A)] = (e >= 1 && e <= 18) || e == 20;
    groups[static_cast<std::size_t>(PanelGroup::B)] =
        among(e, {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    groups[static_cast<std::size_t>(PanelGroup::C)] = among(e, {1, 2, 3, 12, 18});
    groups[static_cast<std::size_t>(PanelGroup::D)] = e == 17;
    groups[static_cast<std::size_t>(PanelGroup::E)] = among(e, {6, 16});
    groups[static_cast<std::size_t>(PanelGroup::F)] =
        among(e, {1, 2, 3, 5, 7, 8, 9, 10, 13, 14, 15});
    groups[static_cast<std::size_t>(PanelGroup::G)] = e == 20;
    return groups;
}

// The 28 grouped ids in group order, so that a caller can go over every grouped control without
// naming the groups.
std::span<const int> panelGroupedControls() {
    return kAllGrouped;
}

// Scans the groups in order A..G and returns the index of the first group that holds the id, or -1
// when none does. For example, kSpeedSlider gives 1 (B), and kLightingSwitch gives -1, which makes
// LightingView::controlShown treat that id apart from the groups.
int panelGroupOf(int controlId) {
    for (std::size_t g = 0; g < kPanelGroupCount; ++g) {
        const auto controls = panelGroupControls(static_cast<PanelGroup>(g));
        if (std::find(controls.begin(), controls.end(), controlId) != controls.end()) {
            return static_cast<int>(g);
        }
    }
    return -1;
}

}  // namespace quillmar
