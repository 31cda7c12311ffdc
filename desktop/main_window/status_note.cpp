// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/main_window/status_note.h"

#include "config/language.h"
#include "config/text_format.h"
#include "desktop/main_window/main_window_ids.h"

namespace quillmar {

// Maps each status event to its language key, failure flag and display time, and shows the note
// built from that. show stores the event and profile, draws the line and restarts the timer;
// expire hides it; relabel draws it again. The note keeps the event and profile rather than the
// finished text, so that a language change can rebuild the line from the key.
StatusNoteText statusNoteText(StatusEvent event) {
    constexpr int kFailure = kStatusNoteFailureShownMs;
    switch (event) {
        case StatusEvent::Applied:
            return {"MAIN_NOTE_APPLIED"};
        case StatusEvent::ApplyFailed:
            return {"MAIN_NOTE_APPLY_FAILED", true, kFailure};
        case StatusEvent::BackedUp:
            return {"MAIN_NOTE_BACKED_UP"};
        case StatusEvent::BackupFailed:
            return {"MAIN_NOTE_BACKUP_FAILED", true, kFailure};
        case StatusEvent::Restored:
            return {"MAIN_NOTE_RESTORED"};
        case StatusEvent::RestoreRefused:
            return {"MAIN_NOTE_RESTORE_REFUSED", true, kFailure};
        case StatusEvent::RestoreNotWritten:
            return {"MAIN_NOTE_RESTORE_NOT_WRITTEN", true, kFailure};
        case StatusEvent::ProfileSwitched:
            return {"MAIN_NOTE_PROFILE"};
        case StatusEvent::ProfileSwitchFailed:
            return {"MAIN_NOTE_PROFILE_FAILED", true, kFailure};
        case StatusEvent::FirmwareStarted:
            return {"MAIN_NOTE_FIRMWARE"};
        case StatusEvent::FirmwareFailed:
            return {"MAIN_NOTE_FIRMWARE_FAILED", true, kFailure};
        // Shown with the failure style and for the longer time, though this is a wait and nothing
        // failed.
        case StatusEvent::FocusSwitchWaiting:
            return {"MAIN_NOTE_FOCUS_WAITING", true, kFailure};
    }
    // The switch has a case for every enumerator, so only a value cast from outside the enum gets
    // here; it falls back to the success note.
    return {"MAIN_NOTE_APPLIED"};
}

void StatusNote::show(StatusEvent event, int profile) {
    event_ = event;
    profile_ = profile;
    shown_ = true;
    showText();
    // A note shown while another was on screen gets its whole time.
    view_.killTimer(kTimerStatusNote);
    view_.startTimer(kTimerStatusNote, statusNoteText(event).shownMs);
}

void StatusNote::expire() {
    // The timer is stopped even when no note is shown, so a late expiry only does this.
    view_.killTimer(kTimerStatusNote);
    if (shown_) {
        shown_ = false;
        view_.hideStatusNote();
    }
}

void StatusNote::relabel() {
    if (shown_) {
        showText();
    }
}

void StatusNote::showText() {
    const StatusNoteText note = statusNoteText(event_);
    std::string line = text(note.key);
    // Profiles are kept from 0 and shown from 1: profile 1 fills the "%d" with 2. The default -1
    // leaves the key's text unformatted.
    if (profile_ >= 0) {
        line = formatLanguageText(line, static_cast<std::int64_t>(profile_ + 1));
    }
    // The failure flag goes to the view so that it can draw a failed note differently from a
    // success.
    view_.showStatusNote(line, note.failure);
}

}  // namespace quillmar
