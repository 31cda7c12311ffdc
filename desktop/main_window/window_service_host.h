// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window as the keyboard service's host: the service's calls reach the window's own
// Apply, its reading of the keyboard, and its lighting panel's key colours, so that the window
// and the service show the same state.
#pragma once

#include "desktop/keyboard_service/keyboard_service_host.h"
#include "desktop/main_window/main_window_controller.h"

namespace quillmar {

class WindowServiceHost : public KeyboardServiceHost {
public:
    explicit WindowServiceHost(MainWindowController& window) : window_(window) {}

    void applyEdits(std::function<void(ServiceReply)> done) override;
    void keyboardChanged() override;
    void lightingChanged() override;
    void reportRateChanged(int slot, int rate) override;
    bool undoEdit() override { return window_.undo(); }
    bool redoEdit() override { return window_.redo(); }
    void focusedApplicationChanged(const std::string& appId) override;
    void setKeyColour(KeyCode key, const RgbColour& colour,
                      std::function<void(KeyColourOutcome)> done) override;

private:
    MainWindowController& window_;
};

}  // namespace quillmar
