// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Control ids of the lighting panel of the main window (dialog 102), in a namespace of their own;
// the main window's other controls are in desktop/main_window/main_window_ids.h. Tests find the
// controls by these ids; the skin generator places them.
#pragma once

#include <array>

namespace quillmar::lighting_id {

inline constexpr int kEffectList = 1146;
inline constexpr int kDirectionLabel = 1148;
inline constexpr int kFirstArrow = 1149;   // left, up or outward: direction 255
inline constexpr int kSecondArrow = 1150;  // right, down or inward: direction 0
inline constexpr int kReactionColourLabel = 1151;
inline constexpr int kReactionColour = 1152;
inline constexpr int kBreathingColourLabel = 1154;
inline constexpr int kBreathingColour = 1155;
inline constexpr int kBreathingMulticolour = 1156;
inline constexpr int kBrushColourLabel = 1159;
inline constexpr int kBrushColour = 1160;
inline constexpr int kBaseColourLabel = 1161;
inline constexpr int kBaseColour = 1162;
inline constexpr int kToolLabel = 1163;
inline constexpr int kColourBrushTool = 1164;
inline constexpr int kBaseBrushTool = 1165;
inline constexpr int kSpeedLabel = 1166;
inline constexpr int kLightingSwitch = 1167;
inline constexpr int kLightingLabel = 1171;
inline constexpr int kBrightnessLabel = 1172;
inline constexpr int kBreathingMulticolourLabel = 1173;
inline constexpr int kReactionMulticolour = 1175;
inline constexpr int kReactionMulticolourLabel = 1176;
inline constexpr int kBrightnessSlider = 1178;
inline constexpr int kSpeedSlider = 1179;
inline constexpr int kChoiceRed = 1194;
inline constexpr int kChoiceYellow = 1195;
inline constexpr int kChoiceGreen = 1196;
inline constexpr int kChoiceBlue = 1197;
inline constexpr int kUserModeList = 1198;
// The text field of the editable user-mode list: no control of its own, named apart.
inline constexpr int kUserModeNameField = -kUserModeList;
// The notice that no profile is editable: the panel decides when it shows.
inline constexpr int kNoProfileNotice = 1201;
inline constexpr int kUsbLabel = 1204;
inline constexpr int kRgbLabel = 1207;
inline constexpr int kColourEditRed = 1208;
inline constexpr int kColourEditGreen = 1209;
inline constexpr int kColourEditBlue = 1210;
// The keyboard's backlight on and off (brightness 0 and back), shown beside the lighting switch.
inline constexpr int kBacklightSwitch = 1222;
// While the lighting is edited: what a click on a key does now.
inline constexpr int kEditHint = 1223;

// The four colour-choice pictures in the order of their values 0..3.
inline constexpr std::array<int, 4> kColourChoiceIds{kChoiceRed, kChoiceYellow, kChoiceGreen,
                                                     kChoiceBlue};

}  // namespace quillmar::lighting_id
