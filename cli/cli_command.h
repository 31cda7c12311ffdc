// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The commands of quillmar-cli: each has a name, a one-line summary for the tool's help, its own
// help text, and a function that runs it and returns the exit code.
#pragma once

#include <span>
#include <string_view>

#include "cli/cli_options.h"

namespace quillmar {

struct CliCommand {
    std::string_view name;
    std::string_view summary;
    std::string_view help;
    int (*run)(CliOptions& options);
};

// Every command, in the order the tool's help lists them.
std::span<const CliCommand* const> cliCommands();
const CliCommand* findCliCommand(std::string_view name);

extern const CliCommand kDevicesCommand;
extern const CliCommand kInfoCommand;
extern const CliCommand kBackupCommand;
extern const CliCommand kRestoreCommand;
extern const CliCommand kCheckCommand;
extern const CliCommand kShowCommand;
extern const CliCommand kProfileCommand;
extern const CliCommand kReportRateCommand;
extern const CliCommand kLightingCommand;
extern const CliCommand kAssignCommand;
extern const CliCommand kAppProfilesCommand;
extern const CliCommand kDemoCommand;
extern const CliCommand kSimCommand;

// "quillmar-cli <command>: <message>" on standard error; returns exitCode.
int reportFailure(std::string_view command, std::string_view message, int exitCode = kExitFailed);

}  // namespace quillmar
