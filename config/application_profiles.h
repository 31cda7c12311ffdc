// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Application profiles: which of the keyboard's profiles (0..2) is active while an application
// has the focus. A per-user file, "<config home>/quillmar/application-profiles.ini", that the
// window's "Application profiles" dialog and `quillmar-cli app-profiles` edit and the running
// program watches:
//
//   [follow]
//   on = yes               ; follow the focused application at all
//   default = none         ; the profile of applications without a rule: 0, 1, 2 or none
//   [rules]
//   xclock = 2             ; application = profile
//
// An application is named by its window class on X11 (either part of WM_CLASS) or by its app id
// on Wayland, matched without regard to letter case.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmar {

struct ApplicationRule {
    std::string application;
    int profile = 0;  // 0..2

    bool operator==(const ApplicationRule&) const = default;
};

struct ApplicationProfiles {
    bool following = true;
    std::optional<int> defaultProfile;  // none: the profile is left alone
    std::vector<ApplicationRule> rules;

    bool operator==(const ApplicationProfiles&) const = default;

    // The rule of this application (letter case ignored), or none.
    const ApplicationRule* find(std::string_view application) const;
    // Adds the rule, or changes the profile of the application's rule.
    void set(std::string_view application, int profile);
    // False when there was no rule for it.
    bool remove(std::string_view application);
};

// What the desktop says of the window that has the focus.
struct FocusedApplication {
    std::string instance;     // WM_CLASS, first part (X11)
    std::string windowClass;  // WM_CLASS, second part (X11)
    std::string appId;        // the app id (Wayland, or what a desktop script reports)
    bool ownWindow = false;   // one of this program's own windows or dialogs

    bool operator==(const FocusedApplication&) const = default;
    // "xclock" (the class's first part, else the second, else the app id), for messages.
    std::string name() const;
};

// The profile the keyboard should be on while `application` has the focus: its rule's, else the
// default; none when following is off, for the program's own windows, or when neither applies.
std::optional<int> profileForApplication(const ApplicationProfiles& profiles,
                                         const FocusedApplication& application);

// An application name the file can hold: 1..255 bytes, no line break, no "=", not starting with
// "[", ";" or "#", no blank at either end.
bool validApplicationName(std::string_view application);

// "<config home>/quillmar/application-profiles.ini".
std::filesystem::path applicationProfilesFile();

// The file's text and back. A line that can't be read is named in `problem` ("line 4: ...") and
// gives nothing.
std::optional<ApplicationProfiles> parseApplicationProfiles(std::string_view text,
                                                            std::string* problem = nullptr);
std::string formatApplicationProfiles(const ApplicationProfiles& profiles);

// A missing file reads as the defaults (following on, no default, no rules).
std::optional<ApplicationProfiles> loadApplicationProfiles(const std::filesystem::path& file,
                                                           std::string* problem = nullptr);
// Written atomically; the folder is made when missing.
bool saveApplicationProfiles(const std::filesystem::path& file,
                             const ApplicationProfiles& profiles);

}  // namespace quillmar
