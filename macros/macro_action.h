// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One step of a macro: a key press or release and the wait after it, as the PC keeps it (8 bytes,
// little-endian: u32 delay in ms, u16 key code, u16 state).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "keys/key_code.h"

namespace quillmar {

inline constexpr std::size_t kMacroActionSize = 8;
inline constexpr std::uint16_t kMacroPress = 0;
inline constexpr std::uint16_t kMacroRelease = 1;

struct MacroAction {
    std::uint32_t delay = 0;  // milliseconds to wait after this action before the next one
    KeyCode key = kNoKey;
    std::uint16_t state = kMacroPress;  // kMacroPress or kMacroRelease

    bool operator==(const MacroAction&) const = default;
    bool isPress() const { return state != kMacroRelease; }

    // A state other than press or release is stored as a press (0).
    static MacroAction fromBytes(std::span<const std::uint8_t, kMacroActionSize> bytes);
    void toBytes(std::span<std::uint8_t, kMacroActionSize> bytes) const;
};

}  // namespace quillmar
