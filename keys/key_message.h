// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key code of a key event as a Windows keyboard hook reports it: the virtual-key code and
// the 32-bit key data whose bits 16-23 hold the scan code and bit 24 the extended (E0) flag.
// Linux key events reach it through the evdev adapter (keys/evdev_key_map.h).
#pragma once

#include <cstdint>

#include "keys/key_code.h"

namespace quillmar {

inline constexpr std::uint32_t kVirtualKeyNoMapping = 0xFF;

// s = (keyData >> 16) & 0x1FF. Virtual key 0xFF: s. Otherwise a scan-code byte of 0 takes the key
// of the virtual-key table, anything else is s. Then Ctrl+Break (0x146) becomes Pause (0x045),
// Alt+Print Screen (0x054) becomes Print Screen (0x137) and the extended right Shift (0x136)
// becomes 0x036.
KeyCode keyCodeOfKeyMessage(std::uint32_t virtualKey, std::uint32_t keyData);

// Key data with the given scan code, extended flag and transition (bit 31, set on release).
constexpr std::uint32_t keyDataOf(std::uint8_t scanCode, bool extended, bool released = false) {
    return (static_cast<std::uint32_t>(scanCode) << 16) | (extended ? (1u << 24) : 0u) |
           (released ? (1u << 31) : 0u);
}

}  // namespace quillmar
