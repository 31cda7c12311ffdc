// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The lighting effects a keyboard offers: device info bytes 12..43 are 32 effect-code slots, 0
// meaning an empty slot. The effect list has one entry per non-empty slot, in slot order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quillmar {

inline constexpr std::size_t kEffectSlotsOffset = 12;
inline constexpr std::size_t kEffectSlotCount = 32;

// The codes of the non-empty slots in slot order; slots the info does not reach count as empty.
std::vector<std::uint8_t> effectListOfDeviceInfo(std::span<const std::uint8_t> deviceInfo);

// The list position of the first entry with the code; -1 when there is none.
int effectPosition(std::span<const std::uint8_t> effects, int code);

// Effects 1..18 and 20 have settings the panel shows and writes; other codes have none.
bool effectHasSettings(int code);

}  // namespace quillmar
