// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "backup FILE": the keyboard's whole configuration into a profile file.
#include <iostream>

#include "cli/cli_json.h"
#include "cli/cli_store.h"
#include "cli/command_args.h"
#include "cli/command_route.h"
#include "cli/connected_keyboard.h"

namespace quillmar {
namespace {

// What was written to `file`, as `shown` (the name the user gave).
void printSaved(bool json, const std::filesystem::path& file, const std::string& shown) {
    // Reads the written file back to count its macros; if it cannot be read, the count shown is 0.
    const std::optional<ImageContent> written = readProfileFile(file);
    const std::size_t macros = written ? written->macros.size() : 0;
    std::error_code ec;
    // The error_code form does not throw; in JSON a failed size is reported as 0.
    const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
    if (json) {
        printJson(std::cout, {{"file", shown},
                              {"bytes", ec ? 0 : static_cast<std::int64_t>(bytes)},
                              {"macros", macros}});
    } else {
        std::cout << "Saved the keyboard's configuration to " << shown << " (" << bytes
                  << " bytes, " << macros << (macros == 1 ? " macro" : " macros") << ")\n";
    }
}

// The path is made absolute here, in this process's working folder, before it is passed on,
// because the program that writes the file may run in another folder.
int backupViaService(ServiceClient& service, bool json, const std::filesystem::path& file) {
    // The program runs elsewhere: it gets an absolute path and writes exactly that file.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    if (ec) {
        return reportFailure("backup",
                             "cannot tell where " + file.string() + " is: " + ec.message());
    }
    const std::string shown = file.string();
    // An error value means the service call failed; none means the backup was written.
    if (auto error = service.call("Backup", absolute.string())) {
        return reportServiceFailure("backup", *error);
    }
    // The check uses the absolute path, while the message shows the name the user gave.
    printSaved(json, absolute, shown);
    return kExitOk;
}

// Uses the desktop program's service when serviceRoute provides one; otherwise it connects to the
// keyboard directly.
int runBackup(CliOptions& options) {
    CommandArgs args;
    if (auto done = parseCommandArgs(options, kBackupCommand,
                                     {.minPositional = 1, .maxPositional = 1}, args)) {
        return *done;
    }
    const std::filesystem::path file = args.positional[0];
    if (std::optional<ServiceClient> service = serviceRoute(options)) {
        return backupViaService(*service, options.json, file);
    }
    ConnectedKeyboard keyboard(options.session);
    // The connection is made first and its information read after it; each step returns its own
    // exit code on failure.
    if (auto failed = keyboard.connect("backup")) {
        return *failed;
    }
    if (auto failed = keyboard.readConnectInfo("backup")) {
        return *failed;
    }
    CliStore store(keyboard.access());
    // Only a result of 1 counts as success; any other value is reported as one combined
    // read-or-write failure.
    if (store.store().backupKeyboardToFile(file) != 1) {
        return reportFailure("backup", "the keyboard's configuration could not be read or " +
                                           file.string() + " could not be written");
    }
    printSaved(options.json, file, file.string());
    return kExitOk;
}

}  // namespace

// Name, one-line summary, help text and the function that runs the command.
const CliCommand kBackupCommand{
    "backup", "save the keyboard's whole configuration to a profile file",
    "usage: quillmar-cli [global options] backup FILE [--json]\n"
    "\n"
    "Reads the key tables of the three profiles and the macro memory from the keyboard and\n"
    "writes them to FILE as a profile file (the .fwc format of the desktop program). An\n"
    "existing FILE is replaced only when the whole file was written. Through the desktop\n"
    "program's service it saves the configuration as the window shows it.\n"
    "\n"
    "  --json   an object with file, bytes and macros\n",
    runBackup};

}  // namespace quillmar
