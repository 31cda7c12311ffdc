// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The command line of `quillmar`: "/Start", "/Kill" and "/Update" in any letter case,
// "--simulate[=STATE_FILE]" to run against the simulated keyboard, "--model 0c45:7903|320f:505b"
// (or "--model=...") for its controller, "--trace FILE" (or "--trace=FILE") for a line per report,
// "--help" and "--version". The standard options of Qt
// ("-platform NAME", "-display NAME", "-session ID", ...) go to Qt. Any other option beginning
// with "-" is a usage error; other arguments are ignored.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "device/keyboard_models.h"

namespace quillmar {

enum class InstanceRequest { Start, Kill, Update };

// What the program does with its command line.
enum class CommandLineAction {
    Run,         // start (or signal the running instance)
    Help,        // print the usage on standard output, exit 0
    Version,     // print the version on standard output, exit 0
    UsageError,  // print `error` and the usage on standard error, exit kExitUsage
};

inline constexpr int kExitUsage = 2;

struct CommandLine {
    CommandLineAction action = CommandLineAction::Run;
    std::string error;  // for UsageError
    // "/Start", "/Kill" and "/Update" (the firmware update dialog) in the order given.
    std::vector<InstanceRequest> requests;
    bool simulate = false;
    std::optional<std::filesystem::path> simulatorState;
    // --model: the simulated keyboard's controller (a state file that exists keeps its own).
    std::optional<KeyboardModel> simulatorModel;
    // --trace: every report to and from the keyboard appended to this file, as quillmar-cli's.
    std::optional<std::filesystem::path> traceFile;
};

// The arguments after the program name. The first "--help", "--version" or unknown option
// decides the action; nothing after it is looked at.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The text of "--help".
std::string usageText();
// The line of "--version".
std::string versionText();

}  // namespace quillmar
