// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "restore FILE": a profile file into the keyboard, as the program's import does, without
// dialogs.
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_json.h"
#include "cli/cli_store.h"
#include "cli/command_args.h"
#include "cli/command_route.h"
#include "cli/connected_keyboard.h"
#include "config/language.h"

namespace quillmar {
namespace {

std::string commandOutcome(int result) {
    // Known outcome codes get words; any other value is shown as "result N".
    switch (result) {
        case kNoReply:
            return "no reply";
        case kWriteFailed:
            return "the report could not be written";
        case kStatusError:
            return "status 0xFF";
        case kStatusBusy:
            return "status 0xFE";
        default:
            return "result " + std::to_string(result);
    }
}

std::string profileList(const std::vector<int>& profiles) {
    std::string list;
    // Items are joined with ", " and the last one with " and ": {0, 1, 2} gives "0, 1 and 2", {0,
    // 1} gives "0 and 1", a single item gives just itself and no items give "".
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        list += (i == 0                     ? ""
                 : i + 1 == profiles.size() ? " and "
                                            : ", ") +
                std::to_string(profiles[i]);
    }
    return list;
}

// What the keyboard did not take, with the profiles numbered as this tool numbers them.
std::string describeWriteFailure(const KeyboardWriteResult& write) {
    switch (write.failure) {
        case KeyboardWriteFailure::MacroAreaRefused:
            return "the keyboard refused the macro area (" + commandOutcome(write.commandResult) +
                   "), so no key table was sent";
        case KeyboardWriteFailure::KeyTableRefused:
            // tables lists the profiles already written before the refused one, so the message
            // says how far the group got.
            return "the keyboard refused the key table of profile " +
                   std::to_string(write.failedProfile) + " (" +
                   commandOutcome(write.commandResult) + ")" +
                   (write.tables.empty()
                        ? std::string(", after the macros")
                        : ", after the macros and profiles " + profileList(write.tables)) +
                   "; write the file again once the keyboard answers";
        case KeyboardWriteFailure::DefaultKeyTable:
            return "the keyboard's default key table could not be read; nothing was sent";
        case KeyboardWriteFailure::DeviceInfo:
            return "the keyboard's device information could not be read; nothing was sent";
        case KeyboardWriteFailure::MacrosTooLong:
            return "the macros do not fit the keyboard's memory; nothing was sent";
        // These three kinds have no message of their own and fall through to the general text
        // after the switch.
        case KeyboardWriteFailure::NoProfile:
        case KeyboardWriteFailure::StandInImage:
        case KeyboardWriteFailure::None:
            break;
    }
    return "nothing was sent";
}

void printWritten(bool json, const std::filesystem::path& file, std::size_t macros) {
    if (json) {
        // The profiles member is always 0, 1 and 2, since a restore writes all three.
        printJson(
            std::cout,
            {{"file", file.string()}, {"profiles", Json::array({0, 1, 2})}, {"macros", macros}});
    } else {
        // A count of one reads "macro"; any other count, zero included, reads "macros".
        std::cout << "Wrote profiles 0, 1 and 2 and " << macros
                  << (macros == 1 ? " macro" : " macros") << " from " << file.string()
                  << " to the keyboard\n";
    }
}

int restoreViaService(ServiceClient& service, const std::filesystem::path& file) {
    std::error_code ec;
    // The path goes to another process, whose working directory need not be this one's, so it is
    // sent as an absolute path; if that can't be worked out, the failure is reported before any
    // call.
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    if (ec) {
        return reportFailure("restore",
                             "cannot tell where " + file.string() + " is: " + ec.message());
    }
    // The service checks and writes the file itself; only its error is reported here.
    if (auto error = service.call("Restore", absolute.string())) {
        return reportServiceFailure("restore", *error);
    }
    return kExitOk;
}

int runRestore(CliOptions& options) {
    CommandArgs args;
    if (auto done = parseCommandArgs(options, kRestoreCommand,
                                     {.minPositional = 1, .maxPositional = 1}, args)) {
        return *done;
    }
    const std::filesystem::path file = args.positional[0];
    // The keyboard object and the store exist before the route is chosen because the file check
    // needs the store; the keyboard is not connected yet.
    ConnectedKeyboard keyboard(options.session);
    CliStore store(keyboard.access());

    // The file is checked before the keyboard is looked for: a refused file sends nothing.
    const ProfileFileVerdict verdict = checkProfileFile(store.store(), file);
    if (!verdict.valid) {
        // The refusal also goes to the store's prompter with the language file's import prompt
        // text, before the reason is reported.
        store.prompter().inform(text("MAIN_PROMPT_INPORT"));
        return reportFailure("restore", file.string() + " was refused: " + verdict.reason);
    }
    // The macro count comes from the checked file, so both routes print the same count without
    // reading the keyboard.
    const std::size_t macros = verdict.content->macros.size();
    if (std::optional<ServiceClient> service = serviceRoute(options)) {
        if (const int result = restoreViaService(*service, file); result != kExitOk) {
            return result;
        }
        printWritten(options.json, file, macros);
        return kExitOk;
    }
    // Connecting and reading the connect information both come before importFrom, and either
    // failure ends the command with its own exit code.
    if (auto failed = keyboard.connect("restore")) {
        return *failed;
    }
    if (auto failed = keyboard.readConnectInfo("restore")) {
        return *failed;
    }
    // A false return leaves the details in lastWrite, and describeWriteFailure turns them into
    // text.
    if (!store.store().importFrom(file)) {
        // When the macros did not fit or the default key table could not be read the core has
        // said so, and nothing was sent.
        return reportFailure("restore", "the configuration of " + file.string() +
                                            " was not written to the keyboard completely: " +
                                            describeWriteFailure(store.store().lastWrite()));
    }
    printWritten(options.json, file, macros);
    return kExitOk;
}

}  // namespace

const CliCommand kRestoreCommand{
    "restore", "check a profile file and write all of it to the keyboard",
    "usage: quillmar-cli [global options] restore FILE [--json]\n"
    "\n"
    "Checks FILE as the desktop program's restore does, then writes the key tables of profiles\n"
    "0, 1 and 2 and the macros to the keyboard in one command group. A file that fails the\n"
    "check is refused with the reason and nothing is sent to the keyboard (exit code 1).\n"
    "When the desktop program's profile cache file exists it is updated too. Through the\n"
    "desktop program's service the program checks the file again and writes it.\n"
    "\n"
    "  --json   an object with file, profiles (the profiles written) and macros\n",
    runRestore};

}  // namespace quillmar
