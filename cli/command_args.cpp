// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/command_args.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <map>

namespace quillmar {
namespace {

bool looksLikeOption(const std::string& word) {
    return word.size() >= 2 && word[0] == '-';
}

// Where the first word that asks for help stands, before any "--"; words.size() when none does.
std::size_t helpPosition(const std::vector<std::string>& words) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "--") {
            break;
        }
        if (words[i] == "--help" || words[i] == "-h") {
            return i;
        }
    }
    return words.size();
}

// Where an unparsed word stands among the words; words.size() when it is not there.
std::size_t positionOf(const std::vector<std::string>& words, const std::string& word) {
    return static_cast<std::size_t>(std::find(words.begin(), words.end(), word) - words.begin());
}

}  // namespace

bool CommandArgs::has(std::string_view name) const {
    return std::any_of(options.begin(), options.end(),
                       [&](const auto& option) { return option.first == name; });
}

std::optional<std::string> CommandArgs::value(std::string_view name) const {
    for (const auto& [optionName, optionValue] : options) {
        if (optionName == name) {
            return optionValue;
        }
    }
    return std::nullopt;
}

int usageError(const CliCommand& command, std::string_view problem) {
    std::cerr << "quillmar-cli " << command.name << ": " << problem << "\n\n" << command.help;
    return kExitUsage;
}

std::optional<int> parseCommandArgs(CliOptions& options, const CliCommand& command,
                                    const ArgSyntax& syntax, CommandArgs& args) {
    const std::vector<std::string>& words = options.arguments;
    CLI::App app;
    app.set_help_flag();
    // Unknown options are reported below, with the command's help.
    app.allow_extras();
    CLI::Option* help = app.add_flag("-h,--help");
    CLI::Option* json = app.add_flag("--json");
    std::map<const CLI::Option*, std::string> named;
    for (const std::string_view name : syntax.valueOptions) {
        // The next word whatever it is, or the text after '='.
        CLI::Option* option =
            app.add_option(std::string(name))->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        named[option] = name;
    }
    std::map<const CLI::Option*, std::string> flags;
    for (const std::string_view name : syntax.flags) {
        CLI::Option* flag = app.add_flag(std::string(name));
        named[flag] = name;
        flags[flag] = name;
    }
    // The other words are left to us, in order: a CLI11 positional would take "[a,b]" for a
    // list of two and drop the brackets of "[x]".

    std::vector<std::string> reversed(words.rbegin(), words.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& problem) {
        // Only a value option at the end, or given as "--name=", misses its value; a help
        // before it still wins.
        const std::string what = problem.what();
        for (const std::string_view name : syntax.valueOptions) {
            if (what.rfind(std::string(name) + ":", 0) == 0) {
                if (helpPosition(words) < words.size()) {
                    std::cout << command.help;
                    return kExitOk;
                }
                return usageError(command, std::string(name) + " needs a value");
            }
        }
        return usageError(command, what);
    }
    const std::vector<std::string> rest = app.remaining();
    // A word that looks like an option (a negative number too) is one unless it comes after
    // "--".
    const auto optionsEnd = std::find(rest.begin(), rest.end(), std::string("--"));
    const auto unknown = std::find_if(rest.begin(), optionsEnd, looksLikeOption);
    // Help is given unless an unknown option stands before it.
    if (help->count() > 0 &&
        (unknown == optionsEnd || positionOf(words, *unknown) > helpPosition(words))) {
        std::cout << command.help;
        return kExitOk;
    }
    if (unknown != optionsEnd) {
        return usageError(command, "unknown option '" + *unknown + "'");
    }
    if (json->count() > 0) {
        options.json = true;
    }
    // Options and flags in the order given, each once.
    std::map<const CLI::Option*, std::size_t> uses;
    for (const CLI::Option* option : app.parse_order()) {
        const auto name = named.find(option);
        if (name == named.end()) {
            continue;
        }
        const std::size_t use = uses[option]++;
        if (use > 0) {
            return usageError(command, name->second + " is given twice");
        }
        std::string value;
        if (flags.count(option) == 0) {
            value = option->results().at(use);
        } else if (!option->results().empty() && option->results().front() != "true") {
            // A flag takes no value ("--disable=x").
            return usageError(
                command, "unknown option '" + name->second + "=" + option->results().front() + "'");
        }
        args.options.emplace_back(name->second, value);
    }
    args.positional.assign(rest.begin(), optionsEnd);
    if (optionsEnd != rest.end()) {
        args.positional.insert(args.positional.end(), optionsEnd + 1, rest.end());
    }
    if (args.positional.size() < syntax.minPositional) {
        return usageError(command, "missing argument");
    }
    if (args.positional.size() > syntax.maxPositional) {
        return usageError(command,
                          "unexpected argument '" + args.positional[syntax.maxPositional] + "'");
    }
    return std::nullopt;
}

}  // namespace quillmar
