// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the device watch knows about the keyboard, shared with the threads that send commands.
#pragma once

#include <atomic>

#include "device/keyboard_models.h"

namespace quillmar {

struct ConnectionState {
    // The configuration collection is open; commands are sent only while this is set.
    std::atomic<bool> deviceConnected{false};
    // Sizes of the controller connected last; they keep their values after a disconnect.
    std::atomic<int> keyPositions{kModel7903.keyPositions};
    std::atomic<int> keyTableSize{kModel7903.keyTableSize};

    void selectModel(const KeyboardModel& model) {
        keyPositions = model.keyPositions;
        keyTableSize = model.keyTableSize;
    }
};

}  // namespace quillmar
