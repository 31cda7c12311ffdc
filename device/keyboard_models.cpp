// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/keyboard_models.h"

namespace quillmar {

// Looks through the two supported models in turn and returns a copy of the first whose vendor and
// product ids both match.
std::optional<KeyboardModel> findKeyboardModel(std::uint16_t vendorId, std::uint16_t productId) {
    for (const KeyboardModel& model : {kModel7903, kModel505B}) {
        if (model.vendorId == vendorId && model.productId == productId) {
            return model;
        }
    }
    // No model matches this pair of ids, so the device is not a supported keyboard.
    return std::nullopt;
}

}  // namespace quillmar
