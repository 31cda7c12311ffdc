// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The command line of quillmar-cli: global options, then a command and its arguments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/keyboard_session.h"

namespace quillmar {

// Exit codes of quillmar-cli.
enum ExitCode : int {
    kExitOk = 0,
    kExitFailed = 1,
    kExitUsage = 2,
    kExitNoKeyboard = 3,
};

struct CliOptions {
    SessionOptions session;
    bool help = false;
    // The keyboard itself, never the running desktop program's D-Bus service (--direct).
    bool direct = false;
    // Machine-readable output (also accepted after the command).
    bool json = false;
    // Language of messages from --lang; nothing: the program's stored choice or the locale.
    std::optional<std::uint32_t> languageId;
    std::string command;
    std::vector<std::string> arguments;
};

// Parses argv (without the program name); on a usage error returns nothing and sets error.
std::optional<CliOptions> parseCommandLine(const std::vector<std::string>& args,
                                           std::string& error);

}  // namespace quillmar
