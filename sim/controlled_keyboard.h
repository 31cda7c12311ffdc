// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The simulated keyboard of a program that runs until it is ended (the desktop program started
// with --simulate, `quillmar-cli --simulate sim serve`): the keyboard plus its control channel, so
// that `quillmar-cli sim ...` can drive it from outside. The channel closes before the keyboard
// goes. It keeps no trace of its reports: such a program runs for hours.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "sim/control_channel.h"
#include "sim/simulated_keyboard.h"

namespace quillmar::sim {

class ControlledKeyboard : public SimulatedKeyboard {
public:
    explicit ControlledKeyboard(SimOptions options,
                                std::optional<ControlLocation> location = std::nullopt);
    ~ControlledKeyboard() override;

    // The channel is open; otherwise channelError() says why not.
    bool channelOpen() const { return server_ != nullptr; }
    const std::string& channelError() const { return channelError_; }
    const ControlLocation* channelLocation() const;

private:
    std::unique_ptr<ControlServer> server_;
    std::string channelError_;
};

// The keyboard of a program run with --simulate. When the channel cannot be opened the program
// still runs, and one line on standard error, after `program`, says why.
std::unique_ptr<SimulatedKeyboard> makeControlledKeyboard(SimOptions options,
                                                          std::string_view program);

}  // namespace quillmar::sim
