// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard's profile follows the focused application: each time the focus moves to another
// application (not to one of the program's own windows) its rule, or the default, says which
// profile the keyboard should be on, and the window switches to it as its profile buttons do,
// unless the keyboard is on it already. While the window holds edits not yet applied, or a
// dialog that a switch would disturb is open, the switch waits and the window says why; it runs
// once they are applied or dropped (retry()).
//
// Everything here runs on the window thread.
#pragma once

#include <optional>
#include <string>

#include "config/application_profiles.h"

namespace quillmar {

// What the follower needs of the window.
class FocusFollowerHost {
public:
    virtual ~FocusFollowerHost() = default;
    // The keyboard's active profile as last read: -1 unknown, 0..2, 3 or more none editable.
    virtual int activeProfile() const = 0;
    // A switch now would drop or have to ask about edits not yet applied, or would be refused
    // (a key-assignment dialog is open).
    virtual bool switchMustWait() const = 0;
    // Switches the keyboard's active profile as the window's profile buttons do.
    virtual void switchProfile(int profile) = 0;
    // The switch to `profile` for `application` waits until the edits are applied or dropped.
    virtual void showSwitchWaiting(const std::string& application, int profile) = 0;
};

enum class FocusAction { Nothing, Switch, Wait };

struct FocusDecision {
    FocusAction action = FocusAction::Nothing;
    int profile = -1;

    bool operator==(const FocusDecision&) const = default;
};

// What to do for `application` with the keyboard on `activeProfile`.
FocusDecision decideFocusSwitch(const ApplicationProfiles& profiles,
                                const FocusedApplication& application, int activeProfile,
                                bool mustWait);

class FocusFollower {
public:
    explicit FocusFollower(FocusFollowerHost& host) : host_(host) {}

    const ApplicationProfiles& profiles() const { return profiles_; }
    // The rules changed (the file was edited): decided again for the focused application.
    void setProfiles(ApplicationProfiles profiles);
    // The focus moved. The program's own windows change nothing: the application before them
    // stays the one the keyboard follows.
    void focusChanged(const FocusedApplication& application);
    // Edits were applied or dropped, a dialog closed, a keyboard came: a waiting switch runs.
    void reconsider();

    // The last application followed (none yet: empty).
    const FocusedApplication& focused() const { return focused_; }
    // The profile a switch waits for.
    std::optional<int> waiting() const { return waiting_; }

private:
    void decide();

    FocusFollowerHost& host_;
    ApplicationProfiles profiles_;
    FocusedApplication focused_;
    bool haveFocus_ = false;
    std::optional<int> waiting_;
};

}  // namespace quillmar
