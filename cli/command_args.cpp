#include "cli/command_args.h"

#include <algorithm>
#include <iostream>

namespace quillmar {
namespace {

bool listed(const std::vector<std::string_view>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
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
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            args.positional.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        if (word == "--help" || word == "-h") {
            std::cout << command.help;
            return kExitOk;
        }
        if (word == "--json") {
            options.json = true;
            continue;
        }
        const std::size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        std::string value;
        if (listed(syntax.valueOptions, name)) {
            if (equals != std::string::npos) {
                value = word.substr(equals + 1);
            } else if (i + 1 < words.size()) {
                value = words[++i];
            } else {
                return usageError(command, name + " needs a value");
            }
        } else if (listed(syntax.flags, name) && equals == std::string::npos) {
            value.clear();
        } else {
            return usageError(command, "unknown option '" + word + "'");
        }
        if (args.has(name)) {
            return usageError(command, name + " is given twice");
        }
        args.options.emplace_back(name, value);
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
