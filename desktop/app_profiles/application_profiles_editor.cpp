// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/app_profiles/application_profiles_editor.h"

#include <algorithm>

#include "config/file_io.h"
#include "config/language.h"
#include "config/text_format.h"

namespace quillmar {
namespace {

// Profiles are 0, 1 and 2; anything else, negatives included, makes add and setProfile refuse and
// setDefaultProfile ignore the call.
bool isProfile(int profile) {
    return profile >= 0 && profile <= 2;
}

// Only spaces and tabs are trimmed, from both ends; other characters are left for
// validApplicationName to judge. Example: "\t firefox " becomes "firefox".
std::string_view withoutBlanksAtEnds(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::string profileName(int profile, int languageIndex) {
    // The main window's names of its profile buttons.
    constexpr const char* kNames[] = {"PROFILE_1", "PROFILE_2", "PROFILE_3"};
    // An index outside 0..2 is clamped rather than read past kNames: -1 names the first profile, 5
    // the third.
    return text(kNames[std::clamp(profile, 0, 2)], languageIndex);
}

ApplicationProfilesEditor::ApplicationProfilesEditor(std::filesystem::path file,
                                                     RunningApplications& running,
                                                     FocusSource source, Prompter& prompter)
    : file_(std::move(file)), source_(source), prompter_(prompter), running_(running.list()) {
    std::string problem;
    // On failure loaded_ keeps its default value, so the dialog edits the defaults and changed()
    // is measured against them.
    if (std::optional<ApplicationProfiles> read = loadApplicationProfiles(file_, &problem)) {
        loaded_ = std::move(*read);
    } else {
        damaged_ = true;
        loadProblem_ = problem;
        message_ = EditorMessage::DamagedFile;
    }
    // The edited copy starts equal to loaded_, so changed() is false until the first edit.
    profiles_ = loaded_;
}

AddResult ApplicationProfilesEditor::add(std::string_view typed, int profile) {
    const std::string_view application = withoutBlanksAtEnds(typed);
    if (!validApplicationName(application) || !isProfile(profile)) {
        message_ = EditorMessage::BadName;
        // The default AddResult is Refused with row 0.
        return {};
    }
    // A good name clears an earlier BadName, but the damaged-file message stays for as long as the
    // file is still damaged.
    message_ = damaged_ ? EditorMessage::DamagedFile : EditorMessage::None;
    // Looked up before set so the outcome can say whether a rule already existed; the second find
    // gives the rule after set, and its offset from the start of rules is its row.
    const bool known = profiles_.find(application) != nullptr;
    profiles_.set(application, profile);
    const ApplicationRule* rule = profiles_.find(application);
    return {known ? AddOutcome::Changed : AddOutcome::Added,
            static_cast<std::size_t>(rule - profiles_.rules.data())};
}

bool ApplicationProfilesEditor::remove(std::size_t row) {
    if (row >= profiles_.rules.size()) {
        return false;
    }
    // Every later row moves up by one, so row numbers the view holds are stale after this.
    profiles_.rules.erase(profiles_.rules.begin() + static_cast<std::ptrdiff_t>(row));
    return true;
}

bool ApplicationProfilesEditor::setProfile(std::size_t row, int profile) {
    if (row >= profiles_.rules.size() || !isProfile(profile)) {
        return false;
    }
    profiles_.rules[row].profile = profile;
    return true;
}

void ApplicationProfilesEditor::setDefaultProfile(std::optional<int> profile) {
    // nullopt clears the default; an out-of-range profile is dropped without a message.
    if (!profile || isProfile(*profile)) {
        profiles_.defaultProfile = profile;
    }
}

void ApplicationProfilesEditor::setFollowing(bool following) {
    profiles_.following = following;
}

std::vector<std::string> ApplicationProfilesEditor::addChoices() const {
    std::vector<std::string> choices;
    for (const std::string& application : running_) {
        // Names a rule can't take and applications that already have a rule are left out; the
        // order is that of the running list.
        if (validApplicationName(application) && profiles_.find(application) == nullptr) {
            choices.push_back(application);
        }
    }
    return choices;
}

std::string ApplicationProfilesEditor::messageText(int languageIndex) const {
    switch (message_) {
        case EditorMessage::DamagedFile:
            // The message gets the file and the reason the load gave, joined by ", ".
            return formatLanguageText(text("APP_PROFILES_DAMAGED", languageIndex),
                                      file_.string() + ", " + loadProblem_);
        case EditorMessage::BadName:
            return text("APP_PROFILES_BAD_NAME", languageIndex);
        case EditorMessage::None:
            break;
    }
    return {};
}

std::string ApplicationProfilesEditor::focusNote(int languageIndex) const {
    switch (source_) {
        case FocusSource::DesktopScript:
            return text("APP_PROFILES_NOTE_WAYLAND", languageIndex);
        case FocusSource::None:
            return text("APP_PROFILES_NOTE_NO_DISPLAY", languageIndex);
        case FocusSource::X11:
            break;
    }
    return {};
}

std::filesystem::path ApplicationProfilesEditor::damagedCopy() const {
    std::filesystem::path copy = file_;
    // += appends to the whole name: "profiles.conf" becomes "profiles.conf.damaged", where
    // replace_extension would have lost ".conf".
    copy += ".damaged";
    return copy;
}

SaveOutcome ApplicationProfilesEditor::save() {
    if (!changed()) {
        // OK without an edit writes nothing: a damaged file stays as the user left it.
        return SaveOutcome::Unchanged;
    }
    // Ask, then copy, then write: a No writes nothing at all and leaves the edits in memory for
    // another try.
    if (damaged_) {
        if (!prompter_.askYesNo(
                formatLanguageText(text("APP_PROFILES_REPLACE_DAMAGED"), damagedCopy().string()))) {
            return SaveOutcome::Declined;
        }
        // Whatever the user wrote by hand survives in the copy; without a copy nothing is
        // replaced.
        const std::optional<std::string> old = readWholeFile(file_);
        // When the damaged file can't be read or its copy can't be written, the file itself is
        // left untouched.
        if (!old || !writeFileAtomically(damagedCopy(), *old)) {
            prompter_.inform(
                formatLanguageText(text("APP_PROFILES_SAVE_FAILED"), damagedCopy().string()));
            return SaveOutcome::Failed;
        }
    }
    if (!saveApplicationProfiles(file_, profiles_)) {
        prompter_.inform(formatLanguageText(text("APP_PROFILES_SAVE_FAILED"), file_.string()));
        return SaveOutcome::Failed;
    }
    // loaded_ now matches profiles_, so changed() is false and a second OK writes nothing.
    loaded_ = profiles_;
    damaged_ = false;
    message_ = EditorMessage::None;
    return SaveOutcome::Saved;
}

}  // namespace quillmar
