// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The profile manager's controller: the list model for the whole run (its rows outlive the
// dialog) and what Apply's completion changes. Apply's keyboard part is the main window's to
// run, since its own unapplied edits are asked about first; the completion also runs when the
// dialog has closed meanwhile, and an open dialog is told to show the rows again.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "config/app_profile_store.h"
#include "config/prompter.h"
#include "desktop/profile_manager/profile_manager.h"

namespace quillmar {

// The open dialog, as the controller tells it about a change of its rows.
class ProfileManagerView {
public:
    virtual void showRows() = 0;

protected:
    ~ProfileManagerView() = default;
};

// Runs Apply's keyboard work (the main window's ProfileLogic::applyProfileManager) and calls
// done on the window thread.
using ProfileApplyRunner = std::function<void(
    const ProfileApplyJob& job, std::function<void(const ProfileManagerApply&)> done)>;

class ProfileManagerController : public std::enable_shared_from_this<ProfileManagerController> {
public:
    // openView: the dialog while it is open, else null.
    ProfileManagerController(std::filesystem::path programFolder, AppProfileStore profiles,
                             Prompter& prompter, ProfileApplyRunner runApply,
                             std::function<ProfileManagerView*()> openView);

    ProfileManager& model() { return manager_; }

    // Apply, once the dialog has stored the list (ProfileManager::apply gave the job).
    void apply(const ProfileApplyJob& job);

private:
    void applied(const ProfileManagerApply& outcome);

    ProfileManager manager_;
    ProfileApplyRunner runApply_;
    std::function<ProfileManagerView*()> openView_;
};

}  // namespace quillmar
