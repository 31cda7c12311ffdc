// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard map of the main window: the key display refresh (lit state and tooltip of every key
// from the active profile's records), the G-key lit state, key-marking mode and
// its Switch 1144, the click dispatch of the key buttons and the macro entry 1007, and the Flip
// layer switch 1130/1131.
#pragma once

#include "config/app_profile_store.h"
#include "desktop/main_window/window_context.h"

namespace quillmar {

class KeyMapLogic {
public:
    KeyMapLogic(WindowContext& context, AppProfileStore profileStrings);

    // Lit state and tooltip of every key from the active profile's block, then the Flip state.
    void refreshKeyDisplay();
    // The lit state and tooltips of G1..G9.
    void refreshGKeys();
    // Every key button's mark in the active profile's block, in mark style while marking.
    void refreshMarks();

    bool markMode() const { return markMode_; }
    // Sets key-marking mode, the Switch text and the marks (also used when the profile changes).
    void setMarkMode(bool on);
    // Switch 1144.
    void onSwitch() { setMarkMode(!markMode()); }

    // A click on a key button or the macro entry.
    void onKeyClick(int controlId);

    // Flip 1130/1131, and the Flip state as stored (initialisation, key display refresh).
    void onFlip();
    void applyFlip();
    int flip() const { return flip_; }

private:
    WindowContext& context_;
    AppProfileStore profileStrings_;
    int flip_ = 0;
    bool markMode_ = false;  // key-marking mode, off at start
};

}  // namespace quillmar
