// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "check FILE": the import check of a profile file.
#include <iostream>

#include "cli/cli_json.h"
#include "cli/cli_store.h"
#include "cli/command_args.h"
#include "cli/connected_keyboard.h"

namespace quillmar {
namespace {

// Parses exactly one positional word as FILE; parseCommandArgs returns an exit code when help was
// printed or the usage was wrong, and the command ends with it.
int runCheck(CliOptions& options) {
    CommandArgs args;
    if (auto done = parseCommandArgs(options, kCheckCommand,
                                     {.minPositional = 1, .maxPositional = 1}, args)) {
        return *done;
    }
    const std::filesystem::path file = args.positional[0];
    // No keyboard is involved; the store only needs an access it never uses.
    ConnectedKeyboard offline(SessionOptions{});
    CliStore store(offline.access());
    // The result has no effect on any keyboard: the store is built over an offline access and only
    // reads FILE.
    const ProfileFileVerdict verdict = checkProfileFile(store.store(), file);
    if (options.json) {
        Json json{{"file", file.string()}, {"valid", verdict.valid}};
        // verdict.content is read only when valid is set, in this branch and in the text branch
        // below.
        if (verdict.valid) {
            json["macros"] = verdict.content->macros.size();
            json["text_bytes"] = verdict.content->sideTextTotal();
        } else {
            // check holds the name of the failing check and reason holds its explanation; a valid
            // file writes neither.
            json["check"] = verdict.check;
            json["reason"] = verdict.reason;
        }
        printJson(std::cout, json);
    } else if (verdict.valid) {
        const std::size_t macros = verdict.content->macros.size();
        // The noun follows the count: 1 gives "1 macro, ", while 0 or 3 give "0 macros, " or "3
        // macros, ".
        std::cout << file.string() << ": valid (" << macros
                  << (macros == 1 ? " macro, " : " macros, ") << verdict.content->sideTextTotal()
                  << " bytes of text)\n";
    } else {
        std::cout << file.string() << ": invalid: " << verdict.reason << '\n';
    }
    // A file that fails its check exits with kExitFailed (1), so scripts can test the exit code
    // without reading the output.
    return verdict.valid ? kExitOk : kExitFailed;
}

}  // namespace

// runCheck passes this object to parseCommandArgs, which prints its help text for --help and after
// a usage error.
const CliCommand kCheckCommand{
    "check", "check a profile file as a restore would",
    "usage: quillmar-cli [global options] check FILE [--json]\n"
    "\n"
    "Runs the checks a restore makes on FILE: size, magic, header length, constants, total,\n"
    "record count, macro blocks, flag and checksum of the header; then reads the bytes the\n"
    "header describes and checks the macro identifiers (1 to 100, each used once).\n"
    "Exit code 0 when the file is valid, 1 with the failing check named.\n"
    "\n"
    "  --json   an object with file and valid, and check and reason when it is not valid\n"
    "           (macros and text_bytes when it is)\n",
    runCheck};

}  // namespace quillmar
