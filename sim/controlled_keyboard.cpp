// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/controlled_keyboard.h"

#include <iostream>

namespace quillmar::sim {

ControlledKeyboard::ControlledKeyboard(SimOptions options, std::optional<ControlLocation> location)
    : SimulatedKeyboard(std::move(options)) {
    // Nobody reads the trace of a program's keyboard, and kept for hours it would grow by every
    // report of every refresh (about 90 kB each).
    trace().setRecording(false);
    if (!location) {
        location = controlLocation(true, channelError_);
    }
    if (location) {
        server_ =
            ControlServer::start(*this, ControlServerOptions{.location = *location}, channelError_);
    }
}

ControlledKeyboard::~ControlledKeyboard() {
    // No request may reach the keyboard while it is taken apart.
    server_.reset();
}

const ControlLocation* ControlledKeyboard::channelLocation() const {
    return server_ ? &server_->location() : nullptr;
}

std::unique_ptr<SimulatedKeyboard> makeControlledKeyboard(SimOptions options,
                                                          std::string_view program) {
    auto keyboard = std::make_unique<ControlledKeyboard>(std::move(options));
    if (!keyboard->channelOpen()) {
        std::cerr << program << ": the simulated keyboard's control channel is closed ("
                  << keyboard->channelError() << "); quillmar-cli sim cannot reach it\n";
    }
    return keyboard;
}

}  // namespace quillmar::sim
