// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lighting/effect_list.h"

namespace quillmar {

// Reads byte 12 + slot for slots 0..31. Info too short to reach a slot just stops adding codes: a
// 20-byte info yields at most bytes 12..19. Zero bytes are skipped, so the codes close up but keep
// their slot order.
std::vector<std::uint8_t> effectListOfDeviceInfo(std::span<const std::uint8_t> deviceInfo) {
    std::vector<std::uint8_t> effects;
    for (std::size_t slot = 0; slot < kEffectSlotCount; ++slot) {
        const std::size_t at = kEffectSlotsOffset + slot;
        if (at < deviceInfo.size() && deviceInfo[at] != 0) {
            effects.push_back(deviceInfo[at]);
        }
    }
    return effects;
}

// Each byte is compared as an int, so a code outside 0..255 never matches and gives -1. With
// duplicate codes, the earlier position is returned.
int effectPosition(std::span<const std::uint8_t> effects, int code) {
    for (std::size_t i = 0; i < effects.size(); ++i) {
        if (effects[i] == code) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Code 19, code 0 and every code above 20 return false.
bool effectHasSettings(int code) {
    return (code >= 1 && code <= 18) || code == 20;
}

}  // namespace quillmar
