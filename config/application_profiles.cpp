// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/application_profiles.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "config/file_io.h"
#include "config/xdg_dirs.h"

namespace quillmar {
namespace {

// This is the upper bound on a rule's application name in bytes, checked by validApplicationName.
constexpr std::size_t kMaxApplicationName = 255;

// The cast to unsigned char keeps std::tolower defined for bytes above 127. Names of different
// lengths never match, so "xterm" equals "XTerm" but not "xterm ".
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Trimming also strips '\r', so a file saved with CR LF line ends parses like one with LF.
std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Only a single digit 0, 1 or 2 is accepted. "3", "01" and "" give none, and the caller turns that
// into an error.
std::optional<int> profileNumber(std::string_view value) {
    if (value.size() == 1 && value[0] >= '0' && value[0] <= '2') {
        return value[0] - '0';
    }
    return std::nullopt;
}

}  // namespace

// This is a linear search that returns the first rule whose name matches in any letter case. The
// pointer stays valid only until rules changes.
const ApplicationRule* ApplicationProfiles::find(std::string_view application) const {
    const auto found = std::find_if(rules.begin(), rules.end(), [&](const ApplicationRule& rule) {
        return sameName(rule.application, application);
    });
    return found != rules.end() ? &*found : nullptr;
}

// An existing rule keeps the spelling it was stored with and only its profile changes. Because of
// this, set never creates two rules that differ only in case.
void ApplicationProfiles::set(std::string_view application, int profile) {
    for (ApplicationRule& rule : rules) {
        if (sameName(rule.application, application)) {
            rule.profile = profile;
            return;
        }
    }
    rules.push_back({std::string(application), profile});
}

// Every rule whose name matches in any letter case is erased, and the size comparison tells
// whether any was there.
bool ApplicationProfiles::remove(std::string_view application) {
    const auto before = rules.size();
    std::erase_if(rules, [&](const ApplicationRule& rule) {
        return sameName(rule.application, application);
    });
    return rules.size() != before;
}

// The result can be empty when the desktop reported none of the three names.
std::string FocusedApplication::name() const {
    if (!instance.empty()) {
        return instance;
    }
    return !windowClass.empty() ? windowClass : appId;
}

// The program's own windows and a switched-off follow mode give none, so the keyboard's profile is
// left alone.
std::optional<int> profileForApplication(const ApplicationProfiles& profiles,
                                         const FocusedApplication& application) {
    if (!profiles.following || application.ownWindow) {
        return std::nullopt;
    }
    // The names are tried in this order, and the first one that has a rule decides. For example,
    // with instance "main", class "Editor" and a rule "editor = 1", "main" has no rule, "Editor"
    // matches, and the result is 1.
    for (const std::string* name :
         {&application.instance, &application.windowClass, &application.appId}) {
        if (name->empty()) {
            continue;
        }
        if (const ApplicationRule* rule = profiles.find(*name)) {
            return rule->profile;
        }
    }
    // No name had a rule, so the default is used, and it may itself be none.
    return profiles.defaultProfile;
}

// These checks keep a name the parser can read back as a key. It must have no '=' where the line
// is split, must not look like a section or comment line, and must have no blanks that trimming
// would drop.
bool validApplicationName(std::string_view application) {
    return !application.empty() && application.size() <= kMaxApplicationName &&
           application.find_first_of("=\n\r") == std::string_view::npos &&
           application.front() != '[' && application.front() != ';' && application.front() != '#' &&
           trimmed(application).size() == application.size();
}

// An empty config home gives an empty path. loadApplicationProfiles reads that as the defaults and
// saveApplicationProfiles refuses it.
std::filesystem::path applicationProfilesFile() {
    const std::filesystem::path home = xdgConfigHome();
    return home.empty() ? std::filesystem::path{} : home / "quillmar" / "application-profiles.ini";
}

std::optional<ApplicationProfiles> parseApplicationProfiles(std::string_view text,
                                                            std::string* problem) {
    ApplicationProfiles profiles;
    std::string section;
    // The line number counts every line from 1, blank and comment lines included, so the number in
    // a message matches the line in an editor.
    int number = 0;
    // The lambda reads number by reference, so it reports the line being parsed when it is called.
    auto refuse = [&](const std::string& why) -> std::optional<ApplicationProfiles> {
        if (problem != nullptr) {
            *problem = "line " + std::to_string(number) + ": " + why;
        }
        return std::nullopt;
    };
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // A last line without '\n' is taken whole and ends the loop. An empty text gives the
        // default profiles.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            if (line.back() != ']') {
                return refuse("a section name without \"]\"");
            }
            // Blanks inside the brackets are ignored, so "[ rules ]" names the rules section. "[]"
            // gives an empty name and is refused as unknown.
            section = std::string(trimmed(line.substr(1, line.size() - 2)));
            if (section != "follow" && section != "rules") {
                return refuse("unknown section [" + section + "]");
            }
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return refuse("\"" + std::string(line) + "\" is not \"name = value\"");
        }
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        if (section == "follow" && key == "on") {
            if (value != "yes" && value != "no") {
                return refuse("on is \"yes\" or \"no\", not \"" + std::string(value) + "\"");
            }
            // A repeated "on" or "default" line overrides the earlier one.
            profiles.following = value == "yes";
        } else if (section == "follow" && key == "default") {
            if (value == "none") {
                profiles.defaultProfile.reset();
            } else if (const std::optional<int> profile = profileNumber(value)) {
                profiles.defaultProfile = profile;
            } else {
                return refuse("default is 0, 1, 2 or none, not \"" + std::string(value) + "\"");
            }
        } else if (section == "rules") {
            const std::optional<int> profile = profileNumber(value);
            // Only 0, 1 or 2 can follow a rule name.
            if (!validApplicationName(key) || !profile) {
                return refuse("\"" + std::string(line) + "\" is not \"application = 0, 1 or 2\"");
            }
            // set makes a repeated name, even in another letter case, override the earlier rule
            // while keeping the first spelling.
            profiles.set(key, *profile);
        } else {
            // This branch also catches any key line that comes before the first section, because
            // section is still empty there.
            return refuse("\"" + std::string(key) + "\" is not known here");
        }
    }
    return profiles;
}

// The text uses the layout parseApplicationProfiles accepts, with the two comment lines, then
// [follow] and [rules], and the rules in vector order.
std::string formatApplicationProfiles(const ApplicationProfiles& profiles) {
    std::string text =
        "; Quillmar: the keyboard's profile (0, 1 or 2) while an application has the focus.\n"
        "; An application is its window class (X11) or app id (Wayland).\n"
        "[follow]\n";
    text += std::string("on = ") + (profiles.following ? "yes" : "no") + "\n";
    text += "default = " +
            (profiles.defaultProfile ? std::to_string(*profiles.defaultProfile) : "none") +
            "\n[rules]\n";
    for (const ApplicationRule& rule : profiles.rules) {
        text += rule.application + " = " + std::to_string(rule.profile) + "\n";
    }
    return text;
}

std::optional<ApplicationProfiles> loadApplicationProfiles(const std::filesystem::path& file,
                                                           std::string* problem) {
    std::error_code error;
    // An empty path or a file that does not exist reads as the default profiles, so a first run
    // needs no file.
    if (file.empty() || !std::filesystem::exists(file, error)) {
        return ApplicationProfiles{};
    }
    const std::optional<std::string> text = readWholeFile(file);
    if (!text) {
        if (problem != nullptr) {
            *problem = "it could not be read";
        }
        return std::nullopt;
    }
    return parseApplicationProfiles(*text, problem);
}

bool saveApplicationProfiles(const std::filesystem::path& file,
                             const ApplicationProfiles& profiles) {
    // The folder is created before the write, because the temporary file has to be made in the
    // same folder.
    return !file.empty() && ensureFolder(file.parent_path()) &&
           writeFileAtomically(file, formatApplicationProfiles(profiles));
}

}  // namespace quillmar
