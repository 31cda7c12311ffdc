// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Which of the main window's controls can be used. A control is enabled only while no reason to
// disable it holds, so one event never undoes another's reason: the end of a keyboard job does
// not enable a control the skin gave no place, nor a report-rate button while the keyboard has
// no editable profile. The view tells it what changed and sets every control it decides.
#pragma once

#include <set>
#include <vector>

namespace quillmar {

struct ControlState {
    int controlId = 0;
    bool enabled = false;

    bool operator==(const ControlState&) const = default;
};

class ControlAvailability {
public:
    // The skin has no place for the control (a missing key): disabled for good.
    void markUnplaced(int controlId);
    // A keyboard job runs: the controls that would start a conflicting one wait.
    void setBusy(bool busy) { busy_ = busy; }
    // The keyboard has no editable profile selected (the notice 1201 says nothing can be
    // changed): the report rate and Restore defaults can't be used.
    void setNoProfile(bool none) { noProfile_ = none; }
    // The layer switch: F1..F4 only with layer 0.
    void setFlip(int flip) { flip_ = flip; }
    // Apply: while there are unapplied edits.
    void setApplyPending(bool pending) { applyPending_ = pending; }

    bool enabled(int controlId) const;
    // Every control the rules decide (and every unplaced one), in id order.
    std::vector<ControlState> states() const;

private:
    std::set<int> unplaced_;
    bool busy_ = false;
    bool noProfile_ = false;
    int flip_ = 0;
    bool applyPending_ = false;
};

// Controls that are never enabled: the lock indicators, the layer indicator, the version label,
// and D1..D6, which have no key code or matrix position on this keyboard.
bool isIndicatorOnly(int controlId);

}  // namespace quillmar
