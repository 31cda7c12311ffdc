#include "app/command_line.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace quillmar {
namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

constexpr std::string_view kSimulate = "--simulate";

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (const std::string& argument : arguments) {
        if (equalsIgnoringCase(argument, "/Kill")) {
            line.requests.push_back(InstanceRequest::Kill);
        } else if (equalsIgnoringCase(argument, "/Start")) {
            line.requests.push_back(InstanceRequest::Start);
        } else if (argument == kSimulate) {
            line.simulate = true;
        } else if (argument.rfind(std::string(kSimulate) + "=", 0) == 0) {
            line.simulate = true;
            const std::string file = argument.substr(kSimulate.size() + 1);
            if (!file.empty()) {
                line.simulatorState = file;
            }
        }
    }
    return line;
}

}  // namespace quillmar
