// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/main_window/window_service_host.h"

#include "desktop/keyboard_service/service_names.h"
#include "desktop/main_window/key_map.h"

namespace quillmar {

// Forwards the keyboard service's calls to the main window controller, so that the service acts
// through the window's own Apply, undo, refresh and lighting paths. applyEdits turns the window's
// Apply result into a service reply: only Failed becomes an error, and any other result is
// reported as done.
void WindowServiceHost::applyEdits(std::function<void(ServiceReply)> done) {
    window_.onApply([done = std::move(done)](ApplyLogic::Result result) {
        if (result == ApplyLogic::Result::Failed) {
            done(ServiceReply::failure(ServiceError::Failed,
                                       "the keyboard did not take the changes; they are kept in "
                                       "the window, unapplied"));
            return;
        }
        done(ServiceReply::done());
    });
}

void WindowServiceHost::focusedApplicationChanged(const std::string& appId) {
    FocusedApplication focused;
    focused.appId = appId;
    // The script reports this program's own windows by the program's id.
    focused.ownWindow = appId == kServiceBusName || appId == "quillmar";
    window_.focus().focusChanged(focused);
}

void WindowServiceHost::keyboardChanged() {
    window_.keyboardChangedElsewhere();
}

void WindowServiceHost::lightingChanged() {
    window_.lightingChanged();
}

void WindowServiceHost::reportRateChanged(int slot, int rate) {
    window_.reportRateWrittenElsewhere(slot, rate);
}

void WindowServiceHost::setKeyColour(KeyCode key, const RgbColour& colour,
                                     std::function<void(KeyColourOutcome)> done) {
    // Key colours go to the lighting panel's profile; only 0..2 can be edited, so -1 (unknown) or
    // 3 and above give NoEditableProfile without touching the keyboard.
    const int profile = window_.panel().panelProfile();
    if (profile < 0 || profile > 2) {
        return done(KeyColourOutcome::NoEditableProfile);
    }
    // A linear scan of the main key table; the first entry with the code gives the matrix position
    // that the lighting panel writes. A code with no entry gives NoSuchKey.
    for (const KeyButtonEntry& entry : mainKeyTable()) {
        if (entry.code == key) {
            window_.lighting().setKeyColour(
                entry.matrixPosition, colour, [done = std::move(done)](bool written) {
                    done(written ? KeyColourOutcome::Written : KeyColourOutcome::NotWritten);
                });
            return;
        }
    }
    done(KeyColourOutcome::NoSuchKey);
}

}  // namespace quillmar
