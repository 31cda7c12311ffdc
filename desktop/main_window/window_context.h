// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the parts of the main window's controller share: the desktop session (the settings image
// and working copy, the keyboard and the profile store, the keyboard worker, the jobs' prompter),
// the window's own prompter, the view, the profile the window shows, the lighting panel, and the
// window's activity (settingsDirty and the busy state). Owned by MainWindowController.
#pragma once

#include <functional>
#include <string>

#include "config/prompter.h"
#include "desktop/lighting_panel/lighting_panel_controller.h"
#include "desktop/lighting_panel/panel_state.h"
#include "desktop/main_window/main_window_view.h"
#include "desktop/main_window/status_note.h"
#include "desktop/main_window/window_activity.h"
#include "desktop/session/desktop_session.h"

namespace quillmar {

struct WindowContext {
    DesktopSession& session;
    AppState& app;
    SettingsImage& settings;
    WorkingCopy& workingCopy;
    KeyboardProfiles* keyboard;  // none: no keyboard link
    ProfileStore* store;         // none: no keyboard link
    Prompter& prompter;          // window thread: message boxes, questions, file choices
    Prompter& jobPrompter;       // inside jobs: messages posted to the window thread
    KeyboardWorker& worker;
    MainWindowView& view;
    PanelState& panel;
    LightingPanelController& lighting;
    WindowActivity& activity;
    // The one-line note of what the last action did.
    StatusNote& note;
    // The image could not be read from the keyboard: asks whether to read it again (the reason
    // given, or none when the refusal of a write is what brings it up). Set by the controller.
    std::function<void(const std::string& reason)> offerReadAgain = [](const std::string&) {};

    bool connected() const { return keyboard != nullptr && store != nullptr; }
    // The image is only a stand-in for the keyboard's configuration: nothing is written from it
    // and no edit is taken, until a read succeeds.
    bool imageIsStandIn() const { return session.imageIsStandIn(); }
    // The cached active profile (no keyboard I/O): -1 unknown, 0..2, 3 or more none editable.
    int activeProfile() const { return session.activeProfile(); }
};

}  // namespace quillmar
