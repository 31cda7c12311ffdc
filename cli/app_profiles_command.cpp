// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "app-profiles ACTION": the per-user file of application profiles, listed or edited. Only the
// file changes; the running desktop program watches it and follows at once, so neither the
// keyboard nor the program's service is involved and the global options make no difference.
#include <iostream>

#include "cli/cli_json.h"
#include "cli/command_args.h"
#include "cli/number_text.h"
#include "config/application_profiles.h"

namespace quillmar {
namespace {

// The actions with the words each takes after its name.
struct Action {
    // Compared exactly, letter case included, with the first positional argument in
    // runAppProfiles.
    std::string_view name;
    // The exact number of positional arguments after the action name; runAppProfiles gives a usage
    // error for any other count, so applyAction and wordsProblem index `words` without bounds
    // checks.
    std::size_t words;
    // The usage message shown when the count is wrong.
    std::string_view takes;
};

// Each name appears once, so the lookup in runAppProfiles finds at most one entry; "off" and "on"
// have no branch of their own in applyAction and reach its final else.
constexpr Action kActions[] = {
    {"list", 0, "list takes no arguments"},    {"set", 2, "set takes APPLICATION and PROFILE"},
    {"remove", 1, "remove takes APPLICATION"}, {"default", 1, "default takes PROFILE or none"},
    {"off", 0, "off takes no arguments"},      {"on", 0, "on takes no arguments"},
};

// Text for a profile that may be absent: 1 gives "profile 1", no value gives "none".
std::string profileText(std::optional<int> profile) {
    return profile ? "profile " + std::to_string(*profile) : std::string("none");
}

// Prints the whole state as read or as just saved, either as one JSON object or as readable lines;
// `file` is shown in both forms so the user can see which file was used.
void printProfiles(bool json, const ApplicationProfiles& profiles,
                   const std::filesystem::path& file) {
    if (json) {
        Json rules = Json::array();
        for (const ApplicationRule& rule : profiles.rules) {
            rules.push_back({{"application", rule.application}, {"profile", rule.profile}});
        }
        // "default" is JSON null when there is no default profile, otherwise the number.
        printJson(std::cout, {{"following", profiles.following},
                              {"default", profiles.defaultProfile ? Json(*profiles.defaultProfile)
                                                                  : Json(nullptr)},
                              {"rules", rules},
                              {"file", file.string()}});
        return;
    }
    // An empty rule list prints "Rules: none" and no indented lines follow.
    std::cout << "Application profiles in " << file.string() << '\n'
              << "Following the focused application: " << (profiles.following ? "on" : "off")
              << '\n'
              << "Default: " << profileText(profiles.defaultProfile) << '\n'
              << "Rules:" << (profiles.rules.empty() ? " none" : "") << '\n';
    for (const ApplicationRule& rule : profiles.rules) {
        std::cout << "  " << rule.application << ": profile " << rule.profile << '\n';
    }
}

// Applies the action to `profiles`; the line that says what it did, or an exit code when the
// action is refused (a usage error is found before the file is read).
std::optional<int> applyAction(std::string_view action, const std::vector<std::string>& words,
                               ApplicationProfiles& profiles, std::string& said) {
    // wordsProblem has already accepted words[1] as a number from 0 to 2, so the optional is
    // dereferenced here without a check.
    if (action == "set") {
        const std::optional<long long> profile = parseNumber(words[1], 0, 2);
        profiles.set(words[0], static_cast<int>(*profile));
        // An existing rule keeps the spelling it had.
        said = profiles.find(words[0])->application + ": " + profileText(*profile);
    } else if (action == "remove") {
        // The message is built from this rule before remove runs, so it shows the rule's stored
        // spelling rather than the one typed.
        const ApplicationRule* rule = profiles.find(words[0]);
        if (rule == nullptr) {
            // The only refusal applyAction makes; it comes from the file's contents, not from the
            // usage, so it is reported as a failure and not as a usage error.
            return reportFailure(kAppProfilesCommand.name, "there is no rule for " + words[0]);
        }
        said = rule->application + ": rule removed";
        profiles.remove(words[0]);
    } else if (action == "default") {
        // Cleared first so that "none" leaves no default; a number then replaces it.
        profiles.defaultProfile.reset();
        if (words[0] != "none") {
            profiles.defaultProfile = static_cast<int>(*parseNumber(words[0], 0, 2));
        }
        said = "default: " + profileText(profiles.defaultProfile);
    } else {
        // Only "off" and "on" get here: "list" returns in runAppProfiles before applyAction is
        // called.
        profiles.following = action == "on";
        said = std::string("following the focused application: ") + std::string(action);
    }
    return std::nullopt;
}

// The usage problem of the action's words, if any.
std::optional<std::string> wordsProblem(std::string_view action,
                                        const std::vector<std::string>& words) {
    // Runs before the file is located or read, so a bad name or profile ends as a usage error
    // without touching the file.
    if (action == "set") {
        if (!validApplicationName(words[0])) {
            return "'" + words[0] +
                   "' cannot name an application: a name has 1 to 255 bytes, no '=' and no line "
                   "break, does not start with '[', ';' or '#' and has no blank at either end";
        }
        if (!parseNumber(words[1], 0, 2)) {
            return "the profile is 0, 1 or 2";
        }
    }
    // "none" is matched exactly; "None" is handed to parseNumber and refused.
    if (action == "default" && words[0] != "none" && !parseNumber(words[0], 0, 2)) {
        return "the default is 0, 1, 2 or none";
    }
    return std::nullopt;
}

// Validates the action and its words, loads the file, then either prints it or applies the action
// to a copy and saves that copy only when it differs from what was loaded.
int runAppProfiles(CliOptions& options) {
    CommandArgs args;
    // One to three positionals: the action name plus at most two words, the most any action in
    // kActions takes.
    if (auto done = parseCommandArgs(options, kAppProfilesCommand,
                                     {.minPositional = 1, .maxPositional = 3}, args)) {
        return *done;
    }
    const std::string_view name = args.positional[0];
    const std::vector<std::string> words(args.positional.begin() + 1, args.positional.end());
    const Action* action = nullptr;
    // The loop does not break; with distinct names this changes nothing.
    for (const Action& known : kActions) {
        if (known.name == name) {
            action = &known;
        }
    }
    if (action == nullptr) {
        return usageError(kAppProfilesCommand, "unknown action '" + std::string(name) +
                                                   "': use list, set, remove, default, off or on");
    }
    // For example "set xclock" has one word where set needs two, so the usage error is "set takes
    // APPLICATION and PROFILE".
    if (words.size() != action->words) {
        return usageError(kAppProfilesCommand, action->takes);
    }
    if (auto problem = wordsProblem(name, words)) {
        return usageError(kAppProfilesCommand, *problem);
    }

    // An empty path means no settings folder could be found.
    const std::filesystem::path file = applicationProfilesFile();
    if (file.empty()) {
        return reportFailure(kAppProfilesCommand.name,
                             "there is no folder for your settings: neither XDG_CONFIG_HOME nor "
                             "a home folder is known");
    }
    std::string problem;
    const std::optional<ApplicationProfiles> loaded = loadApplicationProfiles(file, &problem);
    if (!loaded) {
        // A damaged file is the user's to mend; writing ours over it would lose their rules.
        return reportFailure(
            kAppProfilesCommand.name,
            file.string() + ": " + problem + (name == "list" ? "" : "; the file was not changed"));
    }
    // Listing never writes, even when the file could be written.
    if (name == "list") {
        printProfiles(options.json, *loaded, file);
        return kExitOk;
    }
    // A copy, so the edited state can be compared with the loaded one below.
    ApplicationProfiles edited = *loaded;
    std::string said;
    // Only remove can refuse, when the named application has no rule.
    if (auto refused = applyAction(name, words, edited, said)) {
        return *refused;
    }
    // Nothing is written when nothing changes: a file written by hand keeps its comments.
    if (edited == *loaded) {
        said += " (unchanged)";
    } else if (!saveApplicationProfiles(file, edited)) {
        // Saving happens only after the edit succeeded and actually changed something.
        return reportFailure(kAppProfilesCommand.name,
                             file.string() + " could not be written; it is unchanged");
    }
    // With --json the whole resulting state is printed, even when it is unchanged; without it,
    // only the line applyAction wrote.
    if (options.json) {
        printProfiles(true, edited, file);
    } else {
        std::cout << said << '\n';
    }
    return kExitOk;
}

}  // namespace

// Name, one-line summary, help text and the function that runs the command.
const CliCommand kAppProfilesCommand{
    "app-profiles", "list or edit the profile that goes with each application",
    "usage: quillmar-cli [global options] app-profiles ACTION [--json]\n"
    "\n"
    "Lists or edits the application profiles: which of the keyboard's profiles is active while\n"
    "an application has the focus. They are kept in\n"
    "$XDG_CONFIG_HOME/quillmar/application-profiles.ini (~/.config/... without the variable);\n"
    "the running desktop program watches that file and follows a change at once. Nothing is\n"
    "sent to the keyboard, so the global options --simulate, --direct and --trace make no\n"
    "difference. ACTION is one of:\n"
    "\n"
    "  list                     following on or off, the default and the rules\n"
    "  set APPLICATION PROFILE  the application gets PROFILE (0, 1 or 2) while it has the\n"
    "                           focus; its rule, if it has one (letter case ignored), changes\n"
    "  remove APPLICATION       removes the application's rule\n"
    "  default PROFILE|none     the profile of applications without a rule; none leaves the\n"
    "                           active profile as it is\n"
    "  off                      stop following the focused application (the rules are kept)\n"
    "  on                       follow it again\n"
    "\n"
    "An application is named by its window class on X11 (either part of WM_CLASS, e.g.\n"
    "xclock) or by its app id on Wayland.\n"
    "Exit codes: 0 done, 1 the file is damaged (the line is named and the file left as it is)\n"
    "or could not be written, or remove found no rule, 2 usage error.\n"
    "\n"
    "  --json   an object with following, default (null, 0, 1 or 2), rules (objects with\n"
    "           application and profile) and file; after a change, as the file is now\n",
    runAppProfiles};

}  // namespace quillmar
