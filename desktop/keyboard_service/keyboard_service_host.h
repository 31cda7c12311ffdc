// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the keyboard service needs of the window so that both show the same state: the window's
// own Apply, and the window reading again what a call of the service changed.
#pragma once

#include <functional>
#include <string>

#include "desktop/keyboard_service/service_reply.h"
#include "keys/key_code.h"
#include "lighting/lighting_record.h"

namespace quillmar {

class KeyboardServiceHost {
public:
    virtual ~KeyboardServiceHost() = default;

    // Apply, as the window's Apply button does it (the key marks and Apply's state follow);
    // `done` gets whether the edits are on the keyboard now (nothing to apply counts as done).
    virtual void applyEdits(std::function<void(ServiceReply)> done) = 0;
    // The keyboard's profile or configuration changed: the window reads it again, as after the
    // keyboard's own profile key.
    virtual void keyboardChanged() = 0;
    // Its lighting record changed (effect, brightness, speed, colours, report rate): the window
    // reads it again, as after the keyboard's own lighting keys.
    virtual void lightingChanged() = 0;
    // The report rate of profile `slot` is now `rate` on the keyboard: the window shows it
    // without reading the keyboard again.
    virtual void reportRateChanged(int slot, int rate) = 0;
    // One key of the active profile takes `colour`: the window's key colour table and the user
    // mode's file follow and the key is written; `done` gets what happened.
    // Undo or Redo of the window's edit history, as its menu does; false when nothing was
    // taken (a key-assignment dialog is open).
    virtual bool undoEdit() = 0;
    virtual bool redoEdit() = 0;
    // A desktop script says which application has the focus (its app id): the keyboard's profile
    // follows it as it follows the X11 focus.
    virtual void focusedApplicationChanged(const std::string& appId) = 0;
    enum class KeyColourOutcome { Written, NotWritten, NoSuchKey, NoEditableProfile };
    virtual void setKeyColour(KeyCode key, const RgbColour& colour,
                              std::function<void(KeyColourOutcome)> done) = 0;
};

}  // namespace quillmar
