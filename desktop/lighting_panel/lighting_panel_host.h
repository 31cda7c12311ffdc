// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the lighting panel needs of the window it sits in: the main window implements it. The
// panel's controller is one of the main window's parts and calls these only on the window thread.
#pragma once

#include <functional>

namespace quillmar {

class LightingPanelHost {
public:
    virtual ~LightingPanelHost() = default;

    // Select profile for the keyboard's active profile, with its question about unapplied edits
    // (the lighting switch turning on). `done` gets whether the profile was selected.
    virtual void selectActiveProfile(std::function<void(bool selected)> done) = 0;
    // The key buttons show the keys' assignments again (the switch went off).
    virtual void showKeyAssignments() = 0;
    // The report rate of the profile shown, as last read (its buttons are the window's).
    virtual void showReportRate(int rate) = 0;
};

}  // namespace quillmar
