// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// quillmar-cli: the keyboard's configuration from the command line.
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cli/cli_options.h"
#include "config/language.h"

namespace {

void printUsage(std::ostream& out) {
    out << "usage: quillmar-cli [global options] COMMAND [arguments]\n"
           "\n"
           "Global options:\n"
           "  --simulate[=STATE_FILE]  use the simulated keyboard; its memories persist in "
           "STATE_FILE\n"
           "  --model 0c45:7903|320f:505b\n"
           "                           controller of the simulated keyboard (default "
           "320f:505b;\n"
           "                           an existing STATE_FILE keeps its own, and a --model that\n"
           "                           contradicts it is an error)\n"
           "  --latency-us N           with --simulate: USB timing of N microseconds per report\n"
           "  --trace FILE             append every report sent (\"> \") and received (\"< \") "
           "in hex\n"
           "                           (implies --direct)\n"
           "  --direct                 open the keyboard itself even while the desktop program "
           "runs\n"
           "  --json                   machine-readable output (also accepted after COMMAND)\n"
           "  --lang en|zh             language of messages (default: the program's choice, "
           "else the locale)\n"
           "  --help                   this text; COMMAND --help explains a command\n"
           "\n"
           "Commands:\n";
    // Commands are listed in the order cliCommands gives them.
    for (const quillmar::CliCommand* command : quillmar::cliCommands()) {
        std::string name(command->name);
        // Each name is padded to at least 14 characters and always at least two spaces past its
        // end: "lighting" (8 letters) becomes 14 wide and a 13-letter name 15 wide, so the
        // summaries line up for shorter names.
        name.resize(std::max<std::size_t>(name.size() + 2, 14), ' ');
        out << "  " << name << command->summary << '\n';
    }
    out << "\n"
           "While the desktop program runs, info, backup, restore, profile, report-rate and "
           "lighting\n"
           "go through its D-Bus service (example.quillmar.Quillmar on the session bus), in "
           "order with\n"
           "what its window sends. Otherwise, and with --direct, --simulate or --trace, they open "
           "the\n"
           "keyboard themselves, waiting while another program uses it.\n"
           "\n"
           "Exit codes: 0 success, 1 the operation failed, 2 usage error, 3 no supported "
           "keyboard.\n";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quillmar;
    // argv[0], the program's own name, is left out, so args holds only what was typed after it.
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    std::optional<CliOptions> options = parseCommandLine(args, error);
    // A command line that does not parse is a usage error: the reason and then the full usage are
    // both written to standard error.
    if (!options) {
        std::cerr << "quillmar-cli: " << error << "\n\n";
        printUsage(std::cerr);
        return kExitUsage;
    }
    // The language is set before the command runs, so the messages the command prints use the
    // chosen language.
    if (options->languageId) {
        overrideLanguage(options->languageId);
    }
    // With no command, --help prints the usage to standard output and succeeds; without --help the
    // same text goes to standard error with the usage exit code.
    if (options->command.empty()) {
        printUsage(options->help ? std::cout : std::cerr);
        return options->help ? kExitOk : kExitUsage;
    }
    const CliCommand* command = findCliCommand(options->command);
    if (command == nullptr) {
        std::cerr << "quillmar-cli: unknown command '" << options->command << "'\n\n";
        printUsage(std::cerr);
        return kExitUsage;
    }
    // A global --help before a known command becomes that command's own --help, put first so its
    // parser sees it before any other argument.
    if (options->help) {
        options->arguments.insert(options->arguments.begin(), "--help");
    }
    return command->run(*options);
}
