#include "cli/cli_options.h"

#include "cli/number_text.h"
#include "shell/language.h"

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

// "--name=value" or "--name value"; false when the value is missing.
bool optionValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
                 std::string& value) {
    const std::string& arg = args[i];
    if (arg.size() > name.size() && arg.compare(0, name.size() + 1, name + "=") == 0) {
        value = arg.substr(name.size() + 1);
        return true;
    }
    if (i + 1 >= args.size()) {
        return false;
    }
    value = args[++i];
    return true;
}

}  // namespace

std::optional<CliOptions> parseCommandLine(const std::vector<std::string>& args,
                                           std::string& error) {
    CliOptions options;
    bool latencyGiven = false;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.empty() || arg[0] != '-') {
            break;
        }
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--simulate") {
            options.session.simulate = true;
        } else if (arg.rfind("--simulate=", 0) == 0) {
            options.session.simulate = true;
            const std::string file = arg.substr(11);
            if (file.empty()) {
                error = "--simulate= needs a state file name";
                return std::nullopt;
            }
            options.session.stateFile = file;
        } else if (arg == "--model" || arg.rfind("--model=", 0) == 0) {
            std::string value;
            if (!optionValue(args, i, "--model", value)) {
                error = "--model needs 0c45:7903 or 320f:505b";
                return std::nullopt;
            }
            const std::optional<KeyboardModel> model = parseModel(value);
            if (!model) {
                error = "unknown model '" + value + "': use 0c45:7903 or 320f:505b";
                return std::nullopt;
            }
            options.session.model = *model;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--lang" || arg.rfind("--lang=", 0) == 0) {
            std::string value;
            if (!optionValue(args, i, "--lang", value)) {
                error = "--lang needs en or zh";
                return std::nullopt;
            }
            if (value == "en") {
                options.languageId = kLanguageEnglish;
            } else if (value == "zh") {
                options.languageId = kLanguageChinese;
            } else {
                error = "unknown language '" + value + "': use en or zh";
                return std::nullopt;
            }
        } else if (arg == "--latency-us" || arg.rfind("--latency-us=", 0) == 0) {
            std::string value;
            const std::optional<long long> micros = optionValue(args, i, "--latency-us", value)
                                                        ? parseNumber(value, 0, 1'000'000)
                                                        : std::nullopt;
            if (!micros) {
                error = "--latency-us needs a number of microseconds from 0 to 1000000";
                return std::nullopt;
            }
            options.session.reportLatency = std::chrono::microseconds(*micros);
            latencyGiven = true;
        } else if (arg == "--trace" || arg.rfind("--trace=", 0) == 0) {
            std::string value;
            if (!optionValue(args, i, "--trace", value) || value.empty()) {
                error = "--trace needs a file name";
                return std::nullopt;
            }
            options.session.traceFile = value;
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    if (latencyGiven && !options.session.simulate) {
        error = "--latency-us works only with --simulate";
        return std::nullopt;
    }
    if (i < args.size()) {
        options.command = args[i++];
        options.arguments.assign(args.begin() + static_cast<long>(i), args.end());
    }
    return options;
}

}  // namespace quillmar
