// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the device threads tell the desktop about the keyboard, typed: the desktop session
// implements it (and carries each event to the window thread), tests record it. Every call is
// made on a device thread.
#pragma once

#include <stop_token>

namespace quillmar {

// Notification-area icons: the keyboard is missing, present, or asks for attention.
enum TrayIconId : int {
    kIconDisconnected = 128,
    kIconConnected = 141,
    kIconAlert = 142,
};

class KeyboardEvents {
public:
    virtual ~KeyboardEvents() = default;

    // A keyboard was found and its connect reads made. Returns once the desktop has taken it in
    // (queued the reading of its configuration), or false when `stop` is requested first, so a
    // device thread being shut down is never held.
    virtual bool keyboardAttached(std::stop_token stop) = 0;
    // The keyboard went away: returns once the windows have closed their dialogs and hidden
    // (false when `stop` is requested first).
    virtual bool keyboardDetached(std::stop_token stop) = 0;
    // The first keyboard after the start (not with /Start): the window opens by itself.
    virtual void openRequested() = 0;
    // The keyboard's own shortcuts: another profile (event 0x0403), a lighting change (0x0401),
    // no editable profile (0x0402).
    virtual void profileChanged() = 0;
    virtual void lightingChanged() = 0;
    virtual void noEditableProfile() = 0;
    // The active profile as just read from the keyboard (3 or more: none editable).
    virtual void activeProfileRead(int profile) = 0;
    virtual void trayIconChanged(int iconId) = 0;
};

}  // namespace quillmar
