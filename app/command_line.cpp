// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace quillmar {
namespace {

// Lengths are compared first, then each byte is lowered as unsigned char, since tolower on a
// negative char is undefined; "/kill" and "/KILL" both equal "/Kill".
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// These long options are matched case-sensitively, unlike the slash requests; "--Simulate" is an
// unknown option.
constexpr std::string_view kSimulate = "--simulate";
constexpr std::string_view kModel = "--model";
constexpr std::string_view kTrace = "--trace";

// Only these two exact lower-case strings are accepted: "0C45:7903" gives nullopt, which the
// caller turns into a usage error.
std::optional<KeyboardModel> parseModel(std::string_view text) {
    if (text == "0c45:7903") {
        return kModel7903;
    }
    if (text == "320f:505b") {
        return kModel505B;
    }
    return std::nullopt;
}

// Qt's own options (QGuiApplication, QApplication and the X11 platform), written with one or two
// dashes. Those with a value take the next argument or "=VALUE".
struct QtOption {
    std::string_view name;
    bool takesValue;
};
// The array size must equal the number of entries below; adding an option means raising it.
constexpr std::array<QtOption, 17> kQtOptions{{
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"session", true},
    {"display", true},
    {"geometry", true},
    {"name", true},
    {"style", true},
    {"stylesheet", true},
    {"reverse", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
}};

// How many arguments a Qt option at `argument` uses (1 or 2), or 0 when it is none of Qt's.
int qtOptionLength(std::string_view argument) {
    // The "--" prefix is tested before "-", so "--style" strips two dashes and still finds
    // "style". An argument with no dash gives 0.
    std::string_view name = argument;
    if (name.rfind("--", 0) == 0) {
        name.remove_prefix(2);
    } else if (name.rfind('-', 0) == 0) {
        name.remove_prefix(1);
    } else {
        return 0;
    }
    // For "-style=fusion" the name becomes "style" and the result is 1. For "-reverse=x" the
    // result is 0, because a flag with a value is not Qt's, so the caller reports it as unknown.
    const std::size_t equals = name.find('=');
    const bool inlineValue = equals != std::string_view::npos;
    if (inlineValue) {
        name = name.substr(0, equals);
    }
    for (const QtOption& option : kQtOptions) {
        if (name == option.name) {
            if (inlineValue) {
                return option.takesValue ? 1 : 0;
            }
            return option.takesValue ? 2 : 1;
        }
    }
    return 0;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    // The index also moves inside the loop: "--model VALUE" and Qt options with a separate value
    // consume the following argument.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The slash requests are recorded in order, and repeats are kept. For example, "/Kill
        // /kill" pushes Kill twice.
        if (equalsIgnoringCase(argument, "/Kill")) {
            line.requests.push_back(InstanceRequest::Kill);
        } else if (equalsIgnoringCase(argument, "/Start")) {
            line.requests.push_back(InstanceRequest::Start);
        } else if (equalsIgnoringCase(argument, "/Update")) {
            line.requests.push_back(InstanceRequest::Update);
        } else if (argument == "--help" || argument == "-h") {
            // Returning here leaves later arguments unread, so "--help --bogus" shows help; an
            // error in an earlier argument has already returned instead.
            line.action = CommandLineAction::Help;
            return line;
        } else if (argument == "--version") {
            line.action = CommandLineAction::Version;
            return line;
        } else if (argument == kSimulate) {
            line.simulate = true;
        } else if (argument.rfind(std::string(kSimulate) + "=", 0) == 0) {
            line.simulate = true;
            const std::string file = argument.substr(kSimulate.size() + 1);
            if (!file.empty()) {
                line.simulatorState = file;
            }
        } else if (argument == kModel || argument.rfind(std::string(kModel) + "=", 0) == 0) {
            std::string value;
            if (argument == kModel) {
                // The next argument is taken verbatim even if it starts with a dash, so "--model
                // --trace" fails as unknown model '--trace'.
                if (i + 1 >= arguments.size()) {
                    line.action = CommandLineAction::UsageError;
                    line.error = "--model needs 0c45:7903 or 320f:505b";
                    return line;
                }
                value = arguments[++i];
            } else {
                value = argument.substr(kModel.size() + 1);
            }
            // A repeated --model overwrites the earlier one; the last valid value wins.
            line.simulatorModel = parseModel(value);
            if (!line.simulatorModel) {
                line.action = CommandLineAction::UsageError;
                line.error = "unknown model '" + value + "': use 0c45:7903 or 320f:505b";
                return line;
            }
        } else if (argument == kTrace || argument.rfind(std::string(kTrace) + "=", 0) == 0) {
            std::string value;
            if (argument == kTrace) {
                // A missing value here is not an error of its own; it leaves value empty, so
                // "--trace" at the end and "--trace=" both reach the check below.
                if (i + 1 < arguments.size()) {
                    value = arguments[++i];
                }
            } else {
                value = argument.substr(kTrace.size() + 1);
            }
            if (value.empty()) {
                line.action = CommandLineAction::UsageError;
                line.error = "--trace needs a file name";
                return line;
            }
            line.traceFile = value;
        } else if (const int used = qtOptionLength(argument); used > 0) {
            // The for loop's ++i steps over the option itself, and `used - 1` steps over its
            // value. For example, "-display :0" gives used = 2, so i advances past ":0". If the
            // value is missing at the end, i passes the size and the loop ends.
            i += static_cast<std::size_t>(used - 1);  // Qt reads the option itself
        } else if (!argument.empty() && argument.front() == '-') {
            line.action = CommandLineAction::UsageError;
            line.error = "unknown option '" + argument + "'";
            return line;
        }
        // Anything else is ignored.
    }
    return line;
}

std::string usageText() {
    return "usage: quillmar [/Start] [/Kill] [/Update] [--simulate[=STATE_FILE]]\n"
           "                [--model 0c45:7903|320f:505b] [--trace FILE]\n"
           "\n"
           "The settings program of the Tarnel TK7400QX keyboard. It lives in the notification\n"
           "area; one instance runs per user, and a second start opens its window.\n"
           "\n"
           "  /Start                   stay hidden when the keyboard is found (for the login "
           "start)\n"
           "  /Kill                    end the running instance, then end\n"
           "  /Update                  open the firmware update dialog (of the running "
           "instance)\n"
           "  --simulate[=STATE_FILE]  use the simulated keyboard; its memories persist in "
           "STATE_FILE\n"
           "  --model 0c45:7903|320f:505b\n"
           "                           controller of the simulated keyboard (default "
           "320f:505b;\n"
           "                           an existing STATE_FILE keeps its own, and a --model that\n"
           "                           contradicts it is an error)\n"
           "  --trace FILE             append every report to and from the keyboard to FILE:\n"
           "                           \"> \" and the bytes in hex for one sent, \"< \" for one\n"
           "                           received\n"
           "  --help                   show this text and end\n"
           "  --version                show the version and end\n"
           "\n"
           "/Start, /Kill and /Update may be written in any letter case. Qt's standard options "
           "(-platform NAME,\n"
           "-display NAME, -style NAME, -session ID, ...) are passed to Qt.\n";
}

std::string versionText() {
    // QUILLMAR_VERSION comes from the build and must be something std::string's + accepts, such as
    // a string literal.
    return std::string("quillmar ") + QUILLMAR_VERSION + "\n";
}

}  // namespace quillmar
