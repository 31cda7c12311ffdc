// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "profile [0|1|2]": the keyboard's active profile, shown or set.
#include <iostream>

#include "cli/cli_json.h"
#include "cli/command_args.h"
#include "cli/command_route.h"
#include "cli/connected_keyboard.h"
#include "cli/number_text.h"

namespace quillmar {
namespace {

void printProfile(bool json, int profile, bool changed) {
    if (json) {
        // JSON output holds only active_profile, whether the profile was read or set.
        printJson(std::cout, {{"active_profile", profile}});
        return;
    }
    std::cout << (changed ? "Active profile set to " : "Active profile: ") << profile;
    // Profiles 0, 1 and 2 can be edited; a higher value, such as 3, gets the note.
    if (profile > 2) {
        std::cout << " (no profile that can be edited is selected)";
    }
    std::cout << '\n';
}

constexpr std::string_view kNoDeviceInfo =
    "the keyboard did not answer when its device information was read";

int profileViaService(ServiceClient& service, bool json, std::optional<long long> wanted) {
    if (!wanted) {
        std::int32_t profile = -1;
        // ActiveProfile is read as a property; a negative value means the service does not know
        // it.
        if (auto error = service.intProperty("ActiveProfile", profile)) {
            return reportServiceFailure("profile", *error);
        }
        if (profile < 0) {
            // Unknown: without a keyboard, that is what the direct path would say too.
            bool connected = true;
            // When boolProperty returns nothing, the read succeeded; only a successful read of
            // false gives the no-keyboard exit code, while a failed read leaves connected true and
            // falls through to the general message.
            if (!service.boolProperty("Connected", connected) && !connected) {
                return reportFailure("profile", kNoKeyboardInProgram, kExitNoKeyboard);
            }
            return reportFailure("profile", kNoDeviceInfo);
        }
        printProfile(json, profile, false);
        return kExitOk;
    }
    // The profile printed is the one asked for; it is not read back from the service.
    if (auto error = service.call("SetActiveProfile", static_cast<std::int32_t>(*wanted))) {
        return reportServiceFailure("profile", *error);
    }
    printProfile(json, static_cast<int>(*wanted), true);
    return kExitOk;
}

int runProfile(CliOptions& options) {
    CommandArgs args;
    if (auto done = parseCommandArgs(options, kProfileCommand, {.maxPositional = 1}, args)) {
        return *done;
    }
    std::optional<long long> wanted;
    if (!args.positional.empty()) {
        // Only 0 to 2 can be set, even though 3 can be shown.
        wanted = parseNumber(args.positional[0], 0, 2);
        if (!wanted) {
            return usageError(kProfileCommand, "the profile is 0, 1 or 2");
        }
    }
    // The argument is checked before the route is chosen, so a bad profile never reaches the
    // service or the keyboard.
    if (std::optional<ServiceClient> service = serviceRoute(options)) {
        return profileViaService(*service, options.json, wanted);
    }
    ConnectedKeyboard keyboard(options.session);
    if (auto failed = keyboard.connect("profile")) {
        return *failed;
    }
    DirectKeyboardAccess& access = keyboard.access();
    if (!wanted) {
        // A negative value means the keyboard did not answer when its device information was read.
        const int profile = access.currentProfile();
        if (profile < 0) {
            return reportFailure("profile", kNoDeviceInfo);
        }
        printProfile(options.json, profile, false);
        return kExitOk;
    }
    // A false return from setCurrentProfile is reported with the profile that was asked for.
    if (!access.setCurrentProfile(static_cast<int>(*wanted))) {
        return reportFailure("profile",
                             "the keyboard did not take profile " + std::to_string(*wanted));
    }
    printProfile(options.json, static_cast<int>(*wanted), true);
    return kExitOk;
}

}  // namespace

const CliCommand kProfileCommand{
    "profile", "show or set the active profile",
    "usage: quillmar-cli [global options] profile [0|1|2] [--json]\n"
    "\n"
    "Without an argument shows the keyboard's active profile (3 means that the keyboard has no\n"
    "profile selected that can be edited). With one, makes that profile the active one.\n"
    "\n"
    "  --json   an object with active_profile\n",
    runProfile};

}  // namespace quillmar
