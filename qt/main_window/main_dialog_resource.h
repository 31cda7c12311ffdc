// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The fixed parts of the main window that do not come from the skin: the text style of its buttons.
// Its ids are in window/window_ids.h.
#pragma once

#include <string_view>

#include "desktop/main_window/main_window_ids.h"

namespace quillmar {

// The text style of the main window's text buttons: size, face and the five colours.
inline constexpr std::string_view kButtonFace = "Arial Unicode MS";
inline constexpr std::string_view kVersionFace = "Verdana Unicode MS";
inline constexpr unsigned kColourNormal = 0xFFFFFF;
inline constexpr unsigned kColourHover = 0x0082FF;
inline constexpr unsigned kColourPressed = 0x049BFF;
inline constexpr unsigned kColourDisabled = 0x7F7F7F;
inline constexpr unsigned kColourChecked = 0xFF6400;

}  // namespace quillmar
