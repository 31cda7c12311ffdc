// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/main_window/profile_logic.h"

#include <memory>

#include "config/language.h"
#include "config/text_format.h"
#include "desktop/main_window/key_display.h"
#include "desktop/session/keyboard_jobs.h"

namespace quillmar {

ProfileLogic::ProfileLogic(WindowContext& context, KeyMapLogic& keyMap)
    : context_(context), keyMap_(keyMap) {}

// Any profile that isEditableProfile rejects is passed as -1, which unchecks all three buttons.
void ProfileLogic::showProfileButtons(int profile) {
    context_.view.setProfileChecked(isEditableProfile(profile) ? profile : -1);
}

// Clicking the profile already shown, or clicking with no keyboard, does nothing. The panel moves
// to the new profile before the switch, and `previous` lets a refused switch move it back.
void ProfileLogic::onProfileButton(int profile) {
    if (!context_.connected() || context_.panel.panelProfile() == profile) {
        return;
    }
    const int previous = context_.panel.panelProfile();
    context_.panel.setPanelProfile(profile);
    if (context_.lighting.lightingOn()) {
        context_.lighting.leaveLighting();
    }
    // The keyboard is already on this profile, so nothing is switched: only its lighting is read
    // on the worker and then shown.
    if (context_.activeProfile() == profile) {
        // The keyboard is on it already: only the panel follows.
        KeyboardAccess& keyboard = context_.keyboard->access();
        context_.worker.submit(
            "lighting of the profile",
            [this, &keyboard](std::stop_token) {
                return context_.lighting.readLighting(keyboard, true);
            },
            [this](int) { context_.lighting.showLighting(); });
        return;
    }
    // A refused switch (an open dialog, no keyboard, a failed write or a failed apply) puts the
    // panel back on `previous`.
    selectProfile(profile, [this, profile, previous](bool selected) {
        if (selected) {
            afterSwitch(profile);
        } else {
            context_.panel.setPanelProfile(previous);
        }
    });
}

// The window after a successful switch: lighting shown, the no-profile notice hidden, the new
// profile's button checked, and key-marking mode left.
void ProfileLogic::afterSwitch(int profile) {
    context_.lighting.showLighting();
    context_.view.showLightingSwitch(true);
    context_.view.showNotice(false, {});
    context_.view.repaint();
    showProfileButtons(profile);
    keyMap_.setMarkMode(false);
}

void ProfileLogic::selectProfile(int profile, std::function<void(bool)> done) {
    // done may be empty; every exit path goes through finish, so an empty done is allowed.
    auto finish = [done](bool selected) {
        if (done) {
            done(selected);
        }
    };
    // A profile outside 0..2 falls back to 0: for example, 5 or -1 selects profile 0.
    if (profile < 0 || profile >= 3) {
        profile = 0;
    }
    // Switching is refused while any key-assignment dialog is open, because its edits belong to
    // the current image.
    if (context_.view.keyAssignmentOpenCount() > 0) {
        context_.prompter.inform(text("PROFILE_SEELCT_PROMPT2"));
        finish(false);
        return;
    }
    if (!context_.connected()) {
        finish(false);
        return;
    }
    ProfileSwitch request;
    request.profile = profile;
    // Unapplied edits, or changes in the profile manager, make the user choose. Yes applies them
    // first. No drops them: dirty is cleared and the cache is reloaded. A question already on
    // screen leaves both flags unset.
    if (context_.activity.settingsDirty() || context_.view.profileManagerHasChanges()) {
        // A Select profile that runs while the question is on screen skips it.
        if (!questionShown_) {
            questionShown_ = true;
            const bool yes = context_.prompter.askYesNo(text("PROFILE_SELECT_PROMPT"));
            questionShown_ = false;
            if (yes) {
                request.applyFirst = true;
            } else {
                context_.activity.setSettingsDirty(false);
                request.reloadCache = true;
            }
        }
    }
    // The outcome is shared so that the job can fill it on the worker and the completion, which
    // runs after the job, can read it.
    auto outcome = std::make_shared<ProfileSwitchOutcome>();
    KeyboardProfiles& keyboard = *context_.keyboard;
    context_.worker.submit(
        "select profile",
        [this, request, outcome, &keyboard](std::stop_token) {
            *outcome =
                switchProfile(request, context_.settings, context_.workingCopy, keyboard,
                              *context_.store, context_.jobPrompter, context_.activity.dirty());
            // The lighting is read again only when the keyboard really switched.
            if (outcome->result == kProfileSwitched) {
                context_.lighting.readLighting(keyboard.access(), true);
            }
            return outcome->result;
        },
        [this, request, outcome, finish](int result) {
            if (result == kProfileSwitchApplyFailed) {
                // The profile stays, the edits stay unapplied, and the user is told.
                context_.note.show(StatusEvent::ProfileSwitchFailed);
                context_.jobPrompter.inform(text("MAIN_SWITCH_APPLY_FAILED"));
                finish(false);
                return;
            }
            if (result == kProfileSwitchWriteFailed) {
                // Never shown as switched: the note says it failed and the keyboard is read
                // again, so the buttons show the profile it is really on.
                if (request.applyFirst) {
                    // kProfileSwitchApplyFailed is handled above, so in this case the apply step
                    // did write. Its generation is counted as applied even though the switch
                    // itself failed.
                    context_.activity.applied(outcome->applied.generation);
                }
                context_.note.show(StatusEvent::ProfileSwitchFailed);
                finish(false);
                onProfileRefresh();
                return;
            }
            if (request.applyFirst) {
                context_.activity.applied(outcome->applied.generation);
            }
            keyMap_.refreshKeyDisplay();
            context_.view.profileManagerShowProfile(request.profile);
            context_.note.show(StatusEvent::ProfileSwitched, request.profile);
            finish(true);
            // A switch whose later reread failed still counts as switched. The read-again question
            // comes after finish, so the caller sees the switch first.
            if (!outcome->reread.ok()) {
                offerReadAgain(keyboardReadFailureText(outcome->reread));
            }
        });
}

void ProfileLogic::offerReadAgain(const std::string& reason) {
    // One question at a time: a refusal while it is on screen (its nested event loop runs) adds
    // no second one.
    if (readQuestionShown_ || !context_.connected()) {
        return;
    }
    readQuestionShown_ = true;
    // An empty reason asks the generic MAIN_NOT_READ question; otherwise the reason is formatted
    // into MAIN_READ_FAILED.
    const bool again = context_.prompter.askYesNo(
        reason.empty() ? text("MAIN_NOT_READ")
                       : formatLanguageText(text("MAIN_READ_FAILED"), reason));
    readQuestionShown_ = false;
    // Yes submits a new refresh. If that one fails too, the question is asked again after the flag
    // was cleared above.
    if (again) {
        onProfileRefresh();
    }
}

// The settings and the active profile are read on the worker. The panel's profile is set inside
// the job, before the completion updates the window.
void ProfileLogic::onProfileRefresh() {
    if (!context_.connected()) {
        return;
    }
    KeyboardProfiles& keyboard = *context_.keyboard;
    auto read = std::make_shared<KeyboardReadResult>();
    context_.worker.submit(
        "profile refresh",
        [this, &keyboard, read](std::stop_token) {
            *read = refreshSettings(keyboard, *context_.store);
            const int profile = keyboard.access().activeProfile();
            // The selected profile of the window is the keyboard's, or "none".
            context_.panel.setPanelProfile(profile);
            // The keys that show the base colour follow it from here on (G keys among them).
            context_.lighting.readLighting(keyboard.access(), true, true);
            return profile;
        },
        [this, read](int profile) {
            // Dirty is cleared only when the read succeeded. After a failed read, the unapplied
            // mark stays and the user is offered another read.
            showRefreshedProfile(profile, read->ok());
            if (!read->ok()) {
                offerReadAgain(keyboardReadFailureText(*read));
            }
        });
}

// A profile below 0 leaves the notice and the lighting switch as they were. Profile 3 shows the
// notice, and 0..2 hide it.
void ProfileLogic::showRefreshedProfile(int profile, bool read) {
    if (read) {
        context_.activity.setSettingsDirty(false);
    }
    keyMap_.refreshKeyDisplay();
    keyMap_.refreshMarks();
    showProfileButtons(profile);
    if (profile >= 0) {
        context_.view.showNotice(profile >= 3, text("MAIN_NO_PROFILE_NOTICE"));
        context_.view.showLightingSwitch(isEditableProfile(profile));
    }
    context_.lighting.showLighting();
}

// The profile manager's Apply. With no keyboard, an outcome carrying only the requested profile is
// handed back, and nothing runs.
void ProfileLogic::applyProfileManager(const ProfileApplyJob& job,
                                       std::function<void(const ProfileManagerApply&)> done) {
    auto finish = [done](const ProfileManagerApply& outcome) {
        if (done) {
            done(outcome);
        }
    };
    if (!context_.connected()) {
        ProfileManagerApply outcome;
        outcome.result.requestedProfile = job.profile;
        finish(outcome);
        return;
    }
    // The reload below replaces the image: edits not yet applied would be lost without a word.
    bool applyFirst = false;
    // Edits are applied first only on Yes. No, or a question already on screen, goes on without
    // applying, and the reload then replaces the image.
    if (context_.activity.settingsDirty() && !questionShown_) {
        questionShown_ = true;
        applyFirst = context_.prompter.askYesNo(text("PROFILE_SELECT_PROMPT"));
        questionShown_ = false;
    }
    auto outcome = std::make_shared<ProfileManagerApply>();
    auto applied = std::make_shared<ApplyOutcome>();
    KeyboardProfiles& keyboard = *context_.keyboard;
    context_.worker.submit(
        "profile manager apply",
        [this, job, applyFirst, outcome, applied, &keyboard](std::stop_token) {
            if (applyFirst) {
                *applied =
                    applySettings(context_.settings, context_.workingCopy, keyboard.access(),
                                  *context_.store, context_.jobPrompter, context_.activity.dirty());
                if (!applied->written) {
                    outcome->editsApplyFailed = true;
                    outcome->result.requestedProfile = job.profile;
                    outcome->result.activeProfile = keyboard.access().activeProfile();
                    // Returns the same code that selectProfile's completion checks. Every other
                    // run of the job returns 1.
                    return static_cast<int>(kProfileSwitchApplyFailed);
                }
            }
            outcome->result = runProfileManagerApply(
                job, keyboard.access(), *context_.store,
                [&keyboard](int profile) { keyboard.setCurrentProfile(profile); });
            // The panel follows the profile the keyboard ended on, which may differ from the one
            // requested.
            context_.panel.setPanelProfile(outcome->result.activeProfile);
            context_.lighting.readLighting(keyboard.access(), true);
            return 1;
        },
        [this, outcome, finish](int result) {
            if (result == kProfileSwitchApplyFailed) {
                // The profile stays, the edits stay unapplied, and the user is told.
                context_.note.show(StatusEvent::ProfileSwitchFailed);
                context_.jobPrompter.inform(text("MAIN_SWITCH_APPLY_FAILED"));
            } else {
                showRefreshedProfile(outcome->result.activeProfile, outcome->result.refresh.ok());
                // Only a switch that was asked for is a profile switch to speak of.
                if (outcome->result.requestedProfile >= 0 &&
                    outcome->result.requestedProfile <= 2) {
                    if (outcome->result.switched) {
                        context_.note.show(StatusEvent::ProfileSwitched,
                                           outcome->result.requestedProfile);
                    } else {
                        context_.note.show(StatusEvent::ProfileSwitchFailed);
                    }
                }
            }
            finish(*outcome);
            // The read-again question is offered after finish, and never after a failed apply,
            // because the reload never ran in that case.
            if (result != kProfileSwitchApplyFailed && !outcome->result.refresh.ok()) {
                offerReadAgain(keyboardReadFailureText(outcome->result.refresh));
            }
        });
}

// The panel is set to kNoEditableProfile at once, even with no keyboard link; only the keyboard
// work depends on the link.
void ProfileLogic::onNoProfile() {
    context_.panel.setPanelProfile(kNoEditableProfile);
    if (!context_.connected()) {
        return;
    }
    KeyboardProfiles& keyboard = *context_.keyboard;
    context_.worker.submit(
        "no profile",
        [this, &keyboard](std::stop_token) {
            // Later writes follow the keyboard: its profile is read again (3 now).
            keyboard.forgetActiveProfile();
            keyboard.access().currentProfile();
            context_.lighting.readLighting(keyboard.access(), false);
            return 0;
        },
        [this](int) {
            context_.lighting.showLighting();
            context_.lighting.leaveLighting();
            context_.view.showLightingSwitch(false);
            context_.view.showNotice(true, text("MAIN_NO_PROFILE_NOTICE"));
            context_.view.repaint();
            showProfileButtons(-1);
            keyMap_.setMarkMode(false);
            keyMap_.refreshKeyDisplay();
        });
}

// Reads the lighting again on the worker after a lighting change, and shows it in the completion.
void ProfileLogic::onLightingChanged() {
    if (!context_.connected()) {
        return;
    }
    KeyboardAccess& keyboard = context_.keyboard->access();
    context_.worker.submit(
        "lighting changed",
        [this, &keyboard](std::stop_token) {
            return context_.lighting.readLighting(keyboard, false);
        },
        [this](int) { context_.lighting.showLighting(); });
}

}  // namespace quillmar
