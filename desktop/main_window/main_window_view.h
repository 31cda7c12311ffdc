// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the window logic asks of the main window's controls. The Qt main window implements it by
// setting its widgets; tests implement it with a recorder. Every call is made on the window
// thread. The logic decides; the view only shows.
#pragma once

#include <string>
#include <vector>

#include "desktop/main_window/key_click.h"

namespace quillmar {

// The look of one key button: lit (checked) and its tooltip (also its accessible description).
struct KeyLook {
    int controlId = 0;
    bool lit = false;
    std::string tooltip;
    std::string caption;  // the keycap's second line: what the key does (keys/keycap_caption.h)

    bool operator==(const KeyLook&) const = default;
};

// The mark of one key button in key-marking mode.
struct KeyMark {
    int controlId = 0;
    bool marked = false;

    bool operator==(const KeyMark&) const = default;
};

class MainWindowView {
public:
    virtual ~MainWindowView() = default;

    // Keyboard map (key display refresh, G-key lit state, Restore defaults).
    virtual void showKeyLooks(const std::vector<KeyLook>& looks) = 0;
    // Mark style on or off for every key button, with each button's mark.
    virtual void showKeyMarks(bool markMode, const std::vector<KeyMark>& marks) = 0;
    virtual void setSwitchText(const std::string& text) = 0;
    // The layer switch: F1..F4 enabled and D1..D6 disabled for 0, the other way round for 1.
    virtual void showFlip(int flip) = 0;

    // Profiles (0..2 checks one button; any other value unchecks all three) and report rate.
    virtual void setProfileChecked(int profile) = 0;
    virtual void setReportRateChecked(int rate) = 0;
    // Apply's enabled state.
    virtual void setApplyEnabled(bool enabled) = 0;
    // Undo and Redo of the window's menu: their texts ("Undo assignment of C"; "Undo" when there
    // is nothing to undo) and whether there is something to undo or redo.
    virtual void showUndoRedo(const std::string& undoText, bool canUndo,
                              const std::string& redoText, bool canRedo) = 0;
    // The controls that would start a job that conflicts with the one running.
    virtual void setJobControlsEnabled(bool enabled) = 0;
    // The notice 1201 (no editable profile) with its text.
    virtual void showNotice(bool shown, const std::string& text) = 0;
    // The status note: one line saying what the last action did (failure: in the warning colour).
    virtual void showStatusNote(const std::string& text, bool failure) = 0;
    virtual void hideStatusNote() = 0;
    // The lighting switch 1167 and its label 1171 (hidden in the no-profile state).
    virtual void showLightingSwitch(bool shown) = 0;

    // Busy indicator 1177 and the window's timers.
    virtual void showBusyFrame(int frame) = 0;
    virtual void hideBusy() = 0;
    virtual void startTimer(int timerId, int periodMs) = 0;
    virtual void killTimer(int timerId) = 0;

    // Dialogs. A key click in function mode opens the key-assignment dialog through this.
    virtual void openKeyAssignment(const KeyAssignmentRequest& request) = 0;
    virtual int keyAssignmentOpenCount() const = 0;
    // The profile manager: whether it is open with unapplied changes; after a profile switch it
    // checks the entry of the new profile and disables its Apply.
    virtual bool profileManagerHasChanges() const = 0;
    virtual void profileManagerShowProfile(int profile) = 0;

    virtual void repaint() = 0;
};

}  // namespace quillmar
