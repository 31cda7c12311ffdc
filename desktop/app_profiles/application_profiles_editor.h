// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the "Application profiles" dialog does, without its widgets: it reads the rules file once
// when it opens, holds the user's edits (rules added, removed or given another profile, the
// default, following on or off) and writes them on OK; Cancel drops them.
//
// A file that can't be read (damaged, or unreadable) is left as it is: the dialog starts from the
// defaults and says what is wrong with the file. OK writes over it only after the user has changed
// something and said yes to replacing it, and a copy of the damaged file is kept beside it first.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/application_profiles.h"
#include "config/prompter.h"
#include "desktop/app_profiles/focus_source.h"

namespace quillmar {

// The line of the dialog that says what went wrong.
enum class EditorMessage {
    None,
    DamagedFile,  // the file could not be read ("APP_PROFILES_DAMAGED" with the file and why)
    BadName,      // the name typed for Add can't be a rule's ("APP_PROFILES_BAD_NAME")
};

enum class AddOutcome {
    Added,    // a new rule at the end
    Changed,  // the application had a rule (letter case ignored): its profile changed
    Refused,  // not a name a rule can take; nothing changed
};

struct AddResult {
    AddOutcome outcome = AddOutcome::Refused;
    std::size_t row = 0;  // the rule added or changed
};

enum class SaveOutcome {
    Saved,      // the file holds the edits
    Unchanged,  // nothing was edited: nothing written
    Declined,   // the user would not replace the damaged file
    Failed,     // the file could not be written; the user has been told
};

class ApplicationProfilesEditor {
public:
    // Reads `file` (applicationProfilesFile() in the program) and the running applications.
    ApplicationProfilesEditor(std::filesystem::path file, RunningApplications& running,
                              FocusSource source, Prompter& prompter);

    const std::filesystem::path& file() const { return file_; }
    const ApplicationProfiles& profiles() const { return profiles_; }
    const std::vector<ApplicationRule>& rules() const { return profiles_.rules; }
    bool damaged() const { return damaged_; }
    // The rules differ from what the file held when the dialog opened.
    bool changed() const { return profiles_ != loaded_; }

    // Add: the typed name without blanks at its ends. An application that has a rule keeps it,
    // with this profile.
    AddResult add(std::string_view typed, int profile);
    // False for a row that is not there or a profile outside 0..2.
    bool remove(std::size_t row);
    bool setProfile(std::size_t row, int profile);
    // none: applications without a rule leave the profile alone.
    void setDefaultProfile(std::optional<int> profile);
    void setFollowing(bool following);

    // What Add offers: the running applications that have no rule yet.
    std::vector<std::string> addChoices() const;

    EditorMessage message() const { return message_; }
    // The message in the language of this index; empty for none.
    std::string messageText(int languageIndex) const;
    // What the dialog says of where the focus is seen from; empty on X11, where it just works.
    std::string focusNote(int languageIndex) const;
    FocusSource focusSource() const { return source_; }

    // OK.
    SaveOutcome save();
    // Where a damaged file is kept when OK replaces it: "<file>.damaged".
    std::filesystem::path damagedCopy() const;

private:
    std::filesystem::path file_;
    FocusSource source_;
    Prompter& prompter_;
    std::vector<std::string> running_;
    ApplicationProfiles loaded_;
    ApplicationProfiles profiles_;
    bool damaged_ = false;
    std::string loadProblem_;
    EditorMessage message_ = EditorMessage::None;
};

// "Profile 1".."Profile 3" for 0..2 in the language of this index.
std::string profileName(int profile, int languageIndex);

}  // namespace quillmar
