// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a control request does to the simulated keyboard, and the reply that says so. Runs on the
// control channel's thread; the keyboard guards itself with its own lock.
#pragma once

#include "sim/control_protocol.h"
#include "sim/simulated_keyboard.h"

namespace quillmar::sim {

ControlReply runControlRequest(SimulatedKeyboard& keyboard, const ControlRequest& request);

ControlStatus controlStatusOf(const SimulatedKeyboard& keyboard);

}  // namespace quillmar::sim
