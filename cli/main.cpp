// quillmar-cli: the keyboard's configuration from the command line.
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/demo_command.h"

namespace {

constexpr const char* kUsage =
    "usage: quillmar-cli [global options] COMMAND [arguments]\n"
    "\n"
    "Global options:\n"
    "  --simulate[=STATE_FILE]  use the simulated keyboard; its memories persist in STATE_FILE\n"
    "  --model 0c45:7903|320f:505b\n"
    "                           controller of the simulated keyboard (default 320f:505b)\n"
    "  --trace FILE             append every report sent (\"> \") and received (\"< \") in hex\n"
    "  --help                   this text; COMMAND --help explains a command\n"
    "\n"
    "Commands:\n"
    "  demo    read the device information and the three key tables and print a summary\n"
    "\n"
    "Exit codes: 0 success, 1 the operation failed, 2 usage error, 3 no supported keyboard.\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace quillmar;
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    std::optional<CliOptions> options = parseCommandLine(args, error);
    if (!options) {
        std::cerr << "quillmar-cli: " << error << "\n\n" << kUsage;
        return kExitUsage;
    }
    if (options->help || options->command.empty()) {
        std::cout << kUsage;
        return options->help ? kExitOk : kExitUsage;
    }
    if (options->command == "demo") {
        return runDemo(*options);
    }
    std::cerr << "quillmar-cli: unknown command '" << options->command << "'\n\n" << kUsage;
    return kExitUsage;
}
