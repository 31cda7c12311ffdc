// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The profiles of the main window: the three profile buttons and Select profile with its question
// about unapplied edits, the profile refresh of WM_MAIN_PROFILE (after a connect, and after the
// keyboard changed its profile by itself: timer 1054), the no-profile state (timer 1053) and the
// lighting re-read of the keyboard's lighting change (timer 1051). The keyboard I/O of every flow
// runs as a keyboard-worker job; the questions and the controls stay on the window thread.
#pragma once

#include <functional>
#include <string>

#include "desktop/main_window/apply_logic.h"
#include "desktop/main_window/key_map_logic.h"
#include "desktop/main_window/window_context.h"
#include "desktop/profile_manager/profile_manager.h"

namespace quillmar {

class ProfileLogic {
public:
    ProfileLogic(WindowContext& context, KeyMapLogic& keyMap);

    // Profile buttons 1135, 1136, 1137 (n = 0, 1, 2).
    void onProfileButton(int profile);
    // Select profile n (the lighting switch and the user modes use it too). `done` gets false
    // when it refused (the key-assignment dialog is open, or Apply failed after "Yes"), true once
    // the keyboard was asked to switch.
    void selectProfile(int profile, std::function<void(bool selected)> done = {});

    // WM_MAIN_PROFILE.
    void onProfileRefresh();
    // The profile manager's Apply, after its list was stored: a keyboard-worker job switches the
    // keyboard to the job's profile (none: no switch) and reads its configuration again; then the
    // window shows the active profile as after its own refresh and `done` runs. When the window
    // holds unapplied edits the user is asked first, as for a profile switch: Yes applies them
    // before the switch (nothing is switched when that fails), No drops them. Without a keyboard
    // link `done` gets a result with nothing switched.
    void applyProfileManager(const ProfileApplyJob& job,
                             std::function<void(const ProfileManagerApply&)> done);
    // Timer 1054: the keyboard changed its profile.
    void onKeyboardProfileChanged() { onProfileRefresh(); }
    // Timer 1053.
    void onNoProfile();
    // Timer 1051.
    void onLightingChanged();

    // The keyboard's configuration could not be read (why: `reason`, in the user's language;
    // empty when a refused write brings it up): asks "MAIN_READ_FAILED", and on Yes reads it
    // again. One question at a time.
    void offerReadAgain(const std::string& reason);

    // Unchecks every profile button for any value outside 0..2.
    void showProfileButtons(int profile);

private:
    void afterSwitch(int profile);
    // The window's part of a profile refresh: settingsDirty cleared (when the keyboard was read),
    // keys, marks, profile buttons, the notice and the lighting of `profile` (read by the job).
    void showRefreshedProfile(int profile, bool read);

    WindowContext& context_;
    KeyMapLogic& keyMap_;
    bool questionShown_ = false;
    bool readQuestionShown_ = false;
};

}  // namespace quillmar
