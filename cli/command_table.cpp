// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <array>
#include <iostream>

#include "cli/cli_command.h"
#include "cli/demo_command.h"

namespace quillmar {
namespace {

// Adapts runDemo to the table's function slot. runDemo parses options.arguments itself and does
// not use parseCommandArgs.
int runDemoCommand(CliOptions& options) {
    return runDemo(options);
}

constexpr std::string_view kDemoSummary =
    "read the device information and the three key tables and print a summary";

}  // namespace

// The third field holds usage text in the other commands and is empty here. runDemo prints
// kDemoHelp itself on --help or on an unknown argument.
const CliCommand kDemoCommand{"demo", kDemoSummary, "", runDemoCommand};

std::span<const CliCommand* const> cliCommands() {
    // The size 13 must equal the number of entries. A command left out of this list cannot be
    // found by findCliCommand.
    static const std::array<const CliCommand*, 13> commands{
        &kDevicesCommand,  &kInfoCommand,   &kBackupCommand,      &kRestoreCommand,
        &kCheckCommand,    &kShowCommand,   &kProfileCommand,     &kReportRateCommand,
        &kLightingCommand, &kAssignCommand, &kAppProfilesCommand, &kDemoCommand,
        &kSimCommand};
    return commands;
}

// A linear search by exact name that returns the first match. It returns nullptr for an unknown or
// empty name.
const CliCommand* findCliCommand(std::string_view name) {
    for (const CliCommand* command : cliCommands()) {
        if (command->name == name) {
            return command;
        }
    }
    return nullptr;
}

// Writes one line to standard error and hands exitCode back unchanged, so callers can write
// `return reportFailure(...)`.
int reportFailure(std::string_view command, std::string_view message, int exitCode) {
    std::cerr << "quillmar-cli " << command << ": " << message << '\n';
    return exitCode;
}

}  // namespace quillmar
