// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's short note of what just happened: after an Apply, a backup, a restore, a profile
// switch or a firmware hand-off it says for a few seconds that it worked, or what failed (a
// failure stays longer; its message box, if any, says what to do). The note is one line of the
// main window, never a box to close; a new note replaces the one shown. Texts are language keys.
#pragma once

#include <string>
#include <string_view>

#include "desktop/main_window/main_window_view.h"

namespace quillmar {

enum class StatusEvent {
    Applied,
    ApplyFailed,
    BackedUp,
    BackupFailed,
    Restored,
    RestoreRefused,     // the file was not taken; the image and the keyboard are unchanged
    RestoreNotWritten,  // the file is the image, but the keyboard did not take it all
    ProfileSwitched,
    ProfileSwitchFailed,
    FirmwareStarted,
    FirmwareFailed,
    // The focused application's profile waits for the unapplied edits.
    FocusSwitchWaiting,
};

inline constexpr int kStatusNoteShownMs = 4000;
inline constexpr int kStatusNoteFailureShownMs = 8000;

struct StatusNoteText {
    std::string_view key;  // language key ("TEXT"); a "%d" takes the profile number 1..3
    bool failure = false;
    int shownMs = kStatusNoteShownMs;
};

// Which text for which result, and how long it stays.
StatusNoteText statusNoteText(StatusEvent event);

class StatusNote {
public:
    explicit StatusNote(MainWindowView& view) : view_(view) {}

    // Shows the note of `event` (profile 0..2 for a profile switch) and starts its timer.
    void show(StatusEvent event, int profile = -1);
    // The note's timer ran out: the line is cleared.
    void expire();
    // The language changed: a note on screen is shown again in the new language.
    void relabel();

    bool shown() const { return shown_; }
    StatusEvent event() const { return event_; }

private:
    void showText();

    MainWindowView& view_;
    bool shown_ = false;
    StatusEvent event_ = StatusEvent::Applied;
    int profile_ = -1;
};

}  // namespace quillmar
