// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/cli_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <map>

#include "cli/number_text.h"
#include "config/language.h"

namespace quillmar {
namespace {

std::optional<KeyboardModel> parseModel(const std::string& text) {
    if (text == "0c45:7903") {
        return kModel7903;
    }
    if (text == "320f:505b") {
        return kModel505B;
    }
    return std::nullopt;
}

// The global options as CLI11 found them, before their values are checked.
struct GlobalOptions {
    CLI::App app;
    CLI::Option* help = nullptr;
    CLI::Option* simulate = nullptr;
    CLI::Option* model = nullptr;
    CLI::Option* json = nullptr;
    CLI::Option* lang = nullptr;
    CLI::Option* latency = nullptr;
    CLI::Option* trace = nullptr;
    CLI::Option* direct = nullptr;
    std::string stateFile;

    GlobalOptions() {
        app.set_help_flag();
        // Global options stand before the command; the command and what follows it are left
        // for the command.
        app.prefix_command();
        help = app.add_flag("-h,--help");
        // "--simulate" alone, or "--simulate=FILE"; never the next word, which is the command.
        simulate = app.add_flag("--simulate{}", stateFile);
        // A value option takes the next word whatever it is, or the text after '='.
        const auto valueOption = [this](const std::string& name) {
            return app.add_option(name)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        };
        model = valueOption("--model");
        json = app.add_flag("--json");
        lang = valueOption("--lang");
        latency = valueOption("--latency-us");
        trace = valueOption("--trace");
        direct = app.add_flag("--direct");
    }
};

// The value of the n-th use of a value option.
std::optional<std::string> valueAt(const CLI::Option& option, std::size_t n) {
    const auto& results = option.results();
    if (n < results.size()) {
        return results[n];
    }
    return std::nullopt;
}

bool looksLikeOption(const std::string& word) {
    return !word.empty() && word[0] == '-';
}

std::size_t firstIndexOf(const std::vector<std::string>& args, const std::string& word) {
    return static_cast<std::size_t>(std::find(args.begin(), args.end(), word) - args.begin());
}

// What a value option given without its value says.
constexpr std::pair<const char*, const char*> kNeedsValue[] = {
    {"--model", "--model needs 0c45:7903 or 320f:505b"},
    {"--lang", "--lang needs en or zh"},
    {"--latency-us", "--latency-us needs a number of microseconds from 0 to 1000000"},
    {"--trace", "--trace needs a file name"},
};

// A problem that stands at one word of the line: an unknown option, a value option without its
// value, "--simulate=" without a file. Set when there is one, with the index of its word.
bool findProblemWord(const std::vector<std::string>& args, std::size_t& at, std::string& problem) {
    at = args.size();
    GlobalOptions global;
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        global.app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        // Only a value option at the end, or given as "--name=", misses its value.
        const std::string what = error.what();
        for (const auto& [name, message] : kNeedsValue) {
            if (what.rfind(std::string(name) + ":", 0) == 0) {
                at = std::min(firstIndexOf(args, std::string(name) + "="), args.size() - 1);
                problem = message;
                return true;
            }
        }
        at = 0;
        problem = what;
        return true;
    }
    const std::vector<std::string> rest = global.app.remaining();
    std::size_t globalEnd = args.size();
    if (!rest.empty()) {
        globalEnd = firstIndexOf(args, rest.front());
        if (looksLikeOption(rest.front())) {
            at = globalEnd;
            problem = "unknown option '" + rest.front() + "'";
        }
    }
    // "--simulate=" with no file (CLI11 would take it for the flag alone) and "--name=" with
    // nothing after the '=' (CLI11 would take the next word).
    if (const std::size_t empty = firstIndexOf(args, "--simulate=");
        empty < std::min(at, globalEnd)) {
        at = empty;
        problem = "--simulate= needs a state file name";
    }
    for (const auto& [name, message] : kNeedsValue) {
        if (const std::size_t empty = firstIndexOf(args, std::string(name) + "=");
            empty < std::min(at, globalEnd)) {
            at = empty;
            problem = message;
        }
    }
    return at < args.size();
}

}  // namespace

std::optional<CliOptions> parseCommandLine(const std::vector<std::string>& args,
                                           std::string& error) {
    // The words are taken from left to right: a problem at one word comes after the problems of
    // the words before it.
    std::size_t at = 0;
    std::string problem;
    if (findProblemWord(args, at, problem)) {
        if (at > 0 &&
            !parseCommandLine({args.begin(), args.begin() + static_cast<long>(at)}, error)) {
            return std::nullopt;
        }
        error = problem;
        return std::nullopt;
    }
    GlobalOptions global;
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    global.app.parse(reversed);

    CliOptions options;
    bool latencyGiven = false;
    // The options in the order given, each use checked as it comes.
    std::map<const CLI::Option*, std::size_t> uses;
    for (const CLI::Option* option : global.app.parse_order()) {
        const std::size_t use = uses[option]++;
        if (option == global.help) {
            options.help = true;
        } else if (option == global.simulate) {
            // The last "--simulate=FILE" names the file; "--simulate" alone changes no file.
            options.session.simulate = true;
            for (const std::string& file : option->results()) {
                if (!file.empty()) {
                    options.session.stateFile = file;
                }
            }
        } else if (option == global.model) {
            const std::optional<std::string> value = valueAt(*option, use);
            if (!value) {
                error = "--model needs 0c45:7903 or 320f:505b";
                return std::nullopt;
            }
            const std::optional<KeyboardModel> model = parseModel(*value);
            if (!model) {
                error = "unknown model '" + *value + "': use 0c45:7903 or 320f:505b";
                return std::nullopt;
            }
            options.session.model = *model;
        } else if (option == global.json) {
            options.json = true;
        } else if (option == global.direct) {
            options.direct = true;
        } else if (option == global.lang) {
            const std::optional<std::string> value = valueAt(*option, use);
            if (!value) {
                error = "--lang needs en or zh";
                return std::nullopt;
            }
            if (*value == "en") {
                options.languageId = kLanguageEnglish;
            } else if (*value == "zh") {
                options.languageId = kLanguageChinese;
            } else {
                error = "unknown language '" + *value + "': use en or zh";
                return std::nullopt;
            }
        } else if (option == global.latency) {
            const std::optional<std::string> value = valueAt(*option, use);
            const std::optional<long long> micros =
                value ? parseNumber(*value, 0, 1'000'000) : std::nullopt;
            if (!micros) {
                error = "--latency-us needs a number of microseconds from 0 to 1000000";
                return std::nullopt;
            }
            options.session.reportLatency = std::chrono::microseconds(*micros);
            latencyGiven = true;
        } else if (option == global.trace) {
            const std::optional<std::string> value = valueAt(*option, use);
            if (!value || value->empty()) {
                error = "--trace needs a file name";
                return std::nullopt;
            }
            options.session.traceFile = *value;
        }
    }
    // Everything from the first word CLI11 did not take: the command and its words.
    const std::vector<std::string> rest = global.app.remaining();
    if (latencyGiven && !options.session.simulate) {
        error = "--latency-us works only with --simulate";
        return std::nullopt;
    }
    if (!rest.empty()) {
        options.command = rest.front();
        options.arguments.assign(rest.begin() + 1, rest.end());
    }
    return options;
}

}  // namespace quillmar
