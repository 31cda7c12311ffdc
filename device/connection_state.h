// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the device watch knows about the keyboard, shared with the threads that send commands.
#pragma once

#include <atomic>
#include <cstdint>

#include "device/keyboard_models.h"

namespace quillmar {

struct ConnectionState {
    // The configuration collection is open; commands are sent only while this is set.
    std::atomic<bool> deviceConnected{false};
    // Sizes of the controller connected last; they keep their values after a disconnect.
    std::atomic<int> keyPositions{kModel7903.keyPositions};
    std::atomic<int> keyTableSize{kModel7903.keyTableSize};

    // The controller connected last: vendor id << 16 | product id; 0 before the first.
    std::atomic<std::uint32_t> modelId{0};

    void selectModel(const KeyboardModel& model) {
        keyPositions = model.keyPositions;
        keyTableSize = model.keyTableSize;
        modelId = static_cast<std::uint32_t>(model.vendorId) << 16 | model.productId;
    }
};

}  // namespace quillmar
