// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/connected_keyboard.h"

#include <iostream>

#include "cli/cli_command.h"

namespace quillmar {

// Members are built in declaration order, so session_ exists before access_ is given its command
// set and connection state.
ConnectedKeyboard::ConnectedKeyboard(const SessionOptions& options)
    : session_(options), access_(session_.commands(), session_.connection()) {}

// Returns nullopt when the keyboard is open and the command should go on. A failure to take the
// lock gives kExitFailed; any other connect failure gives kExitNoKeyboard.
std::optional<int> ConnectedKeyboard::connect(std::string_view command) {
    if (!session_.setupError().empty()) {
        return reportFailure(command, session_.setupError());
    }
    std::string error;
    if (!session_.connect(error)) {
        return reportFailure(command, error, session_.lockFailed() ? kExitFailed : kExitNoKeyboard);
    }
    // A state-file warning is printed but does not stop the command.
    if (const std::string warning = session_.warning(); !warning.empty()) {
        std::cerr << "quillmar-cli: warning: " << warning << '\n';
    }
    return std::nullopt;
}

std::optional<int> ConnectedKeyboard::readConnectInfo(std::string_view command) {
    if (!access_.readConnectInfo()) {
        return reportFailure(command,
                             "the keyboard did not answer when its default key table and device "
                             "information were read");
    }
    return std::nullopt;
}

}  // namespace quillmar
