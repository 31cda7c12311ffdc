// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A keyboard session for one command: finds the keyboard, and gives the core's store the
// keyboard access the device watch would give the program.
#pragma once

#include <optional>
#include <string_view>

#include "cli/keyboard_session.h"
#include "device/direct_keyboard_access.h"

namespace quillmar {

class ConnectedKeyboard {
public:
    explicit ConnectedKeyboard(const SessionOptions& options);

    // Finds and opens the keyboard's configuration collection. On failure the reason is on
    // standard error and the exit code is returned: kExitFailed for a trace file that can't be
    // opened, kExitNoKeyboard when no keyboard was found.
    std::optional<int> connect(std::string_view command);

    // Reads the default key table and the device information, as the connect notification
    // does. On failure the reason is on standard error and kExitFailed is returned.
    std::optional<int> readConnectInfo(std::string_view command);

    KeyboardSession& session() { return session_; }
    CommandSet& commands() { return session_.commands(); }
    DirectKeyboardAccess& access() { return access_; }

private:
    KeyboardSession session_;
    DirectKeyboardAccess access_;
};

}  // namespace quillmar
