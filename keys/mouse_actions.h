// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The mouse action list: the five mouse actions a key can be given, in list order.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "keys/key_code.h"

namespace quillmar {

struct MouseAction {
    KeyCode code;
    std::string_view languageKey;
};

inline constexpr int kMouseActionCount = 5;

inline constexpr std::array<MouseAction, kMouseActionCount> kMouseActions{{
    {kMouseLeft, "IDS_KEYBOARD_MOU_LEFT"},
    {kMouseRight, "IDS_KEYBOARD_MOU_RIGHT"},
    {kMouseMiddle, "IDS_KEYBOARD_MOU_MIDDLE"},
    {kWheelUp, "IDS_KEYBOARD_ROLL_UP"},
    {kWheelDown, "IDS_KEYBOARD_ROLL_DOWN"},
}};

// The key code at a position; no key outside 0..4.
KeyCode mouseActionCode(int position);

// The position of a mouse key code; nullopt for other codes.
std::optional<int> mouseActionPosition(KeyCode code);

}  // namespace quillmar
