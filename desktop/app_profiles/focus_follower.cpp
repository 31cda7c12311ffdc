// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/app_profiles/focus_follower.h"

#include <utility>

namespace quillmar {

FocusDecision decideFocusSwitch(const ApplicationProfiles& profiles,
                                const FocusedApplication& application, int activeProfile,
                                bool mustWait) {
    // No rule and no default means nothing to do. An unknown active profile (-1) never equals a
    // profile, so it asks for a switch. Example: rule 1, active 0, mustWait false gives Switch 1;
    // mustWait true gives Wait 1.
    const std::optional<int> profile = profileForApplication(profiles, application);
    if (!profile || *profile == activeProfile) {
        return {};
    }
    return {mustWait ? FocusAction::Wait : FocusAction::Switch, *profile};
}

void FocusFollower::setProfiles(ApplicationProfiles profiles) {
    // Clearing waiting_ first makes a switch that still has to wait announce itself again under
    // the new rules.
    profiles_ = std::move(profiles);
    waiting_.reset();
    decide();
}

void FocusFollower::focusChanged(const FocusedApplication& application) {
    // The program's own windows leave focused_ as it was, so the application before them stays the
    // one followed.
    if (application.ownWindow) {
        return;
    }
    focused_ = application;
    haveFocus_ = true;
    // A new focus clears waiting_, so its wait is announced even when the profile is the same as
    // the last one waited for.
    waiting_.reset();
    decide();
}

void FocusFollower::reconsider() {
    decide();
}

void FocusFollower::decide() {
    // Until a focus has been seen there is no application to follow.
    if (!haveFocus_) {
        return;
    }
    const FocusDecision decision =
        decideFocusSwitch(profiles_, focused_, host_.activeProfile(), host_.switchMustWait());
    switch (decision.action) {
        case FocusAction::Nothing:
            // Nothing to do clears waiting_, so a later wait for the same profile is announced
            // again.
            waiting_.reset();
            break;
        case FocusAction::Wait:
            // Said once per application and profile, not again at every reconsidering.
            if (waiting_ != decision.profile) {
                waiting_ = decision.profile;
                host_.showSwitchWaiting(focused_.name(), decision.profile);
            }
            break;
        case FocusAction::Switch:
            waiting_.reset();
            host_.switchProfile(decision.profile);
            break;
    }
}

}  // namespace quillmar
