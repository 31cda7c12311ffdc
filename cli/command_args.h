// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The arguments after a command's name: options that take a value ("--profile 1" or
// "--profile=1"), flags ("--disable"), and positional words. "--help" and "--json" are
// understood by every command; "--" ends the options.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/cli_command.h"

namespace quillmar {

struct ArgSyntax {
    std::vector<std::string_view> valueOptions;
    std::vector<std::string_view> flags;
    std::size_t minPositional = 0;
    std::size_t maxPositional = 0;
};

struct CommandArgs {
    // Options and flags in the order given (a flag has an empty value); each appears once.
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> positional;

    bool has(std::string_view name) const;
    std::optional<std::string> value(std::string_view name) const;
};

// Parses options.arguments for the command. Returns an exit code when the command ends here:
// kExitOk after printing its help, kExitUsage after printing the problem and the help to
// standard error. Sets options.json for "--json".
std::optional<int> parseCommandArgs(CliOptions& options, const CliCommand& command,
                                    const ArgSyntax& syntax, CommandArgs& args);

// Prints a usage problem and the command's help to standard error; returns kExitUsage.
int usageError(const CliCommand& command, std::string_view problem);

}  // namespace quillmar
