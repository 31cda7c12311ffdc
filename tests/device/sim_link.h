// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A configuration link to the simulated keyboard, opened as the device watch opens it, with the
// timeouts of every transfer recorded.
#pragma once

#include <atomic>
#include <memory>

#include "device/command_set.h"
#include "device/connection_state.h"
#include "device/hid_device.h"
#include "device/transport.h"
#include "recording_backend.h"
#include "recording_pause.h"
#include "sim/simulated_keyboard.h"

namespace quillmar::testing {

// Read timeouts in tests are shortened where only the number of attempts matters.
inline constexpr TransportTimeouts kQuickTimeouts{1000, 40, 4};

struct SimLink {
    explicit SimLink(const KeyboardModel& model = kModel505B,
                     TransportTimeouts timeouts = kQuickTimeouts)
        : keyboard(sim::SimOptions{.model = model}),
          recorder(keyboard),
          device(recorder),
          transport(device, connection.deviceConnected, timeouts),
          commands(transport, connection, pauses.pause()) {
        connected = device.open(keyboard.configPath(), true, true, true, false);
        connection.selectModel(model);
        connection.deviceConnected = connected;
        keyboard.trace().clear();
    }

    sim::SimulatedKeyboard keyboard;
    RecordingBackend recorder;
    HidDevice device;
    ConnectionState connection;
    RecordingPause pauses;
    Transport transport;
    CommandSet commands;
    bool connected = false;
};

}  // namespace quillmar::testing
