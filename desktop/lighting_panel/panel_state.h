// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the main window's controls show and edit, shared by the profile part of the window and the
// lighting panel: the selected profile of the window (`panelProfile`: 0..2, or 3 when the
// keyboard has no editable profile; parameter writes go to slot 32 x panelProfile) and the report
// rate last read or written for it (0..3).
//
// Each key-colour group carries the profile it was made for, so a group queued before a profile
// switch still lands in its own profile and never moves the window's selection. Both values are
// written on the window thread (or by a job of the keyboard worker) and may be read by the
// worker.
#pragma once

#include <atomic>

namespace quillmar {

inline constexpr int kNoEditableProfile = 3;

class PanelState {
public:
    PanelState() = default;
    PanelState(const PanelState&) = delete;
    PanelState& operator=(const PanelState&) = delete;

    int panelProfile() const { return panelProfile_.load(); }
    void setPanelProfile(int profile) {
        panelProfile_.store(profile >= 0 && profile <= 2 ? profile : kNoEditableProfile);
    }
    int reportRate() const { return reportRate_.load(); }
    // Values above 3 count as 3.
    void setReportRate(int rate) { reportRate_.store(rate < 0 ? 0 : (rate > 3 ? 3 : rate)); }

private:
    std::atomic<int> panelProfile_{0};
    std::atomic<int> reportRate_{0};
};

}  // namespace quillmar
