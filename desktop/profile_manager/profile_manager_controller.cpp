// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/profile_manager/profile_manager_controller.h"

#include <utility>

namespace quillmar {

ProfileManagerController::ProfileManagerController(std::filesystem::path programFolder,
                                                   AppProfileStore profiles, Prompter& prompter,
                                                   ProfileApplyRunner runApply,
                                                   std::function<ProfileManagerView*()> openView)
    : manager_(std::move(programFolder), std::move(profiles), prompter),
      runApply_(std::move(runApply)),
      openView_(std::move(openView)) {}

void ProfileManagerController::apply(const ProfileApplyJob& job) {
    // The callback holds a shared_ptr to the controller, keeping it alive until done runs;
    // shared_from_this needs the controller to be owned by a shared_ptr already.
    runApply_(job, [self = shared_from_this()](const ProfileManagerApply& outcome) {
        self->applied(outcome);
    });
}

void ProfileManagerController::applied(const ProfileManagerApply& outcome) {
    const ProfileApplyResult& result = outcome.result;
    // When the window's own edits failed, the user was already told and nothing was switched, so
    // the switch error is not shown a second time.
    if (!outcome.editsApplyFailed) {
        manager_.applyDone(result);
    }
    if (result.requestedProfile >= 0 && !result.switched) {
        // The list shows the profile the keyboard is on, not the one asked for.
        manager_.showActiveProfile(result.activeProfile);
        if (ProfileManagerView* open = openView_()) {
            open->showRows();
        }
    }
}

}  // namespace quillmar
