// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The eight modifier keys and their bits in a HID modifier byte.
#pragma once

#include <array>
#include <cstdint>

#include "keys/key_code.h"

namespace quillmar {

struct ModifierKey {
    std::uint8_t bit;
    KeyCode code;
};

inline constexpr std::array<ModifierKey, 8> kModifierKeys{{
    {0x01, 0x01D},  // left Ctrl
    {0x02, 0x02A},  // left Shift
    {0x04, 0x038},  // left Alt
    {0x08, 0x15B},  // left Win
    {0x10, 0x11D},  // right Ctrl
    {0x20, 0x036},  // right Shift
    {0x40, 0x138},  // right Alt
    {0x80, 0x15C},  // right Win
}};

// The key of the lowest set bit; no key when no bit is set.
KeyCode modifierKeyCode(std::uint8_t bits);

// The bit of a modifier key; 0 for every other code.
std::uint8_t modifierBit(KeyCode code);

inline bool isModifierKey(KeyCode code) {
    return modifierBit(code) != 0;
}

}  // namespace quillmar
