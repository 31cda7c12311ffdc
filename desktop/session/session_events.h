// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the desktop session tells the views it drives (the windows, a D-Bus service), always on the
// window thread: the keyboard's events, typed. A view overrides what it handles.
#pragma once

#include <string>

namespace quillmar {

class SessionEvents {
public:
    virtual ~SessionEvents() = default;

    // A keyboard was found: its configuration is to be read.
    virtual void keyboardAttached() {}
    // It went away: dialogs close, the window hides.
    virtual void keyboardDetached() {}
    // The first keyboard after the start (not with /Start): the window opens.
    virtual void openRequested() {}
    // The keyboard's own shortcuts: another profile, a lighting change, no editable profile.
    virtual void profileChanged() {}
    virtual void lightingChanged() {}
    virtual void noEditableProfile() {}
    // The active profile as just read from the keyboard (3 or more: none editable).
    virtual void activeProfileRead(int /*profile*/) {}
    virtual void trayIconChanged(int /*iconId*/) {}
    // A message of a keyboard-worker job, to be shown without holding anything up.
    virtual void messagePosted(const std::string& /*text*/) {}
};

}  // namespace quillmar
