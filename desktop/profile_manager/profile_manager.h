// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the profile manager dialog (dialog 131) decides, without its widgets: the list of
// configuration files with one check at a time, Add, Load, Delete and Apply. The dialog shows
// rows() and applyEnabled() and calls these on its controls; Apply's keyboard part runs as a job
// on the main window's keyboard worker:
//   1. window thread: apply() stores the list under "PROFILES" and gives the job; Apply is
//      disabled from here on.
//   2. worker: runProfileManagerApply(job, keyboard, store, setCurrentProfile) switches the
//      keyboard to the checked row's profile and reloads the keyboard's configuration into the
//      cache file and the settings image (refreshFromKeyboard).
//   3. window thread, in the completion: applyDone(result) reports a switch the keyboard did not
//      take; the main window clears settingsDirty and shows result.activeProfile as after its
//      own profile refresh.
// The worker's jobs return an int, so the result travels in a shared record:
//   const ProfileApplyJob job = manager.apply();
//   auto result = std::make_shared<ProfileApplyResult>();
//   worker.submit("profile manager apply", [=, &keyboard, &store](std::stop_token) {
//       *result = runProfileManagerApply(job, keyboard.access(), store,
//                                        [&](int p) { keyboard.setCurrentProfile(p); });
//       return 1;
//   }, [=, &manager](int) { manager.applyDone(*result); /* then the main window's part */ });
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/app_profile_store.h"
#include "config/prompter.h"
#include "device/keyboard_access.h"
#include "store/profile_store.h"

namespace quillmar {

// One entry of the list: a configuration file.
struct ProfileRow {
    std::filesystem::path file;
    // The keyboard profile (0..2) the row stands for; -1 for a file added with Add or Load, which
    // the keyboard has no profile for.
    int profile = -1;

    // Column 1: the file name without folder and extension.
    std::string name() const;
    // Column 2: the folder, ending with a separator.
    std::string folder() const;
    bool operator==(const ProfileRow&) const = default;
};

// Apply's keyboard work, prepared on the window thread.
struct ProfileApplyJob {
    int profile = -1;  // to make active (-1: none checked, no switch)
};

struct ProfileApplyResult {
    int requestedProfile = -1;
    bool switched = false;       // the keyboard took requestedProfile
    int activeProfile = -1;      // the cached active profile after the job (-1 unknown)
    KeyboardReadResult refresh;  // the reload of the keyboard's configuration
};

// How the profile manager's Apply went, for its completion.
struct ProfileManagerApply {
    ProfileApplyResult result;
    // The window's unapplied edits were to be applied first and could not be: nothing was
    // switched or read, and the user has been told.
    bool editsApplyFailed = false;
};

// Writes the keyboard's active profile and keeps the cached value in step (DeviceWatch or
// DirectKeyboardAccess::setCurrentProfile).
using ActiveProfileSetter = std::function<void(int profile)>;

// Worker job: setCurrentProfile (when a row is checked), then refreshFromKeyboard. The image lock
// is taken by the store only while the image is replaced.
ProfileApplyResult runProfileManagerApply(const ProfileApplyJob& job, KeyboardAccess& keyboard,
                                          ProfileStore& store,
                                          const ActiveProfileSetter& setCurrentProfile);

class ProfileManager {
public:
    // One object for the whole run (the main window's). programFolder locates the cache file;
    // profiles is where "PROFILES" lives.
    ProfileManager(std::filesystem::path programFolder, AppProfileStore profiles,
                   Prompter& prompter);

    // Opening the dialog: three rows, one per on-board profile (profile 0..2), each the profile
    // cache file; the row of activeProfile checked (none for -1 or 3). Pass the cached value
    // (KeyboardAccess::activeProfile()): opening reads nothing from the keyboard. No unsaved
    // changes afterwards.
    void open(int activeProfile);

    const std::vector<ProfileRow>& rows() const { return rows_; }
    int checkedRow() const { return checked_; }
    // Column 1 as shown: "Keyboard profile 1..3" ("PROFILE_ROW_NAME") for the keyboard's
    // profiles, the file's own name for a file added with Add or Load.
    std::string rowName(int row) const;
    // The keyboard profile (0..2) a row stands for: what Apply makes active when it is checked;
    // -1 for an added file and for rows that are not there.
    int profileOfRow(int row) const;
    // Apply's (1012) enabled state: the rows or the check differ from what was opened or last
    // applied. Undoing an edit disables it again.
    bool applyEnabled() const;

    // A click on a row's check box: checking one row unchecks every other; unchecking the checked
    // row leaves none checked. Out-of-range rows are ignored. Checking an added file's row is
    // refused with "PROFILE_ROW_NOT_ON_KEYBOARD" (the keyboard has no profile for it; making it
    // active would leave the keyboard with no editable profile): false, and nothing changes.
    bool setChecked(int row, bool checked);

    // Add (1010). The proposal for the save dialog: the per-user folder joined with the text of
    // "PROFILE_NEW" as a file name, ".fwc" added.
    std::filesystem::path proposedNewFile() const;
    // Writes a new default configuration file (32832 bytes, atomically; ".fwc" added to a name
    // without extension) and appends its row. A file that cannot be written shows
    // "PROFILE_CREATE_ERROR" with the path and adds no row. True when the row was added.
    bool addNewFile(std::filesystem::path file);
    // Add with the prompter's save dialog; false when cancelled or not written.
    bool onAdd();

    // Load (1008): appends a row for an existing file; the file is not read here.
    void loadFile(const std::filesystem::path& file);
    // Load with the prompter's open dialog; false when cancelled.
    bool onLoad();
    // The folder the Load dialog starts in: the per-user folder.
    std::filesystem::path loadFolder() const;

    // Delete (1011) of the selected row. Returns the row to select afterwards: the next one, the
    // previous one when the last was removed, -1 when the list is empty or `row` is not a row.
    int deleteRow(int row);

    // Apply (1012), window part: the rows' files and their count go to "PROFILES"
    // (writeProfileList); a list that could not be stored shows "PROFILE_LIST_WRITE_ERROR". Apply
    // is disabled afterwards. Returns the job for the worker.
    ProfileApplyJob apply();
    // Apply's completion: "PROFILE_SWITCH_ERROR" when the keyboard did not take the profile.
    void applyDone(const ProfileApplyResult& result);

    // The main window switched the profile while the dialog is open: the row of `profile` (0..2)
    // is checked (none for another value) and Apply is disabled.
    void showActiveProfile(int profile);

private:
    void markUnchanged();

    std::filesystem::path programFolder_;
    AppProfileStore profiles_;
    Prompter& prompter_;
    std::vector<ProfileRow> rows_;
    int checked_ = -1;
    std::vector<ProfileRow> savedRows_;
    int savedChecked_ = -1;
};

}  // namespace quillmar
