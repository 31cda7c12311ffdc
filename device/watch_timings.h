// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The waits and timeouts of the device watch. The defaults are the program's; tests pass their
// own to run the watch without spending real time.
#pragma once

#include <chrono>

#include "device/pause.h"
#include "device/transport.h"

namespace quillmar {

struct DeviceWatchTimings {
    // Presence probe while the keyboard is connected, and scan while it is absent.
    std::chrono::milliseconds probeInterval{100};
    std::chrono::milliseconds scanInterval{1000};
    // The first wait of the presence watch when the program was started with "/Start".
    std::chrono::milliseconds startDelay{10};
    // The command transport's write and read timeouts and attempts.
    TransportTimeouts transport{};
    // How every one of these waits, and the pause before EndConfig, is waited.
    Pause pause = pauseOnSteadyClock;
};

}  // namespace quillmar
