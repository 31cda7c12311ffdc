// What the pieces of the main window's logic share: the settings image and working copy, the
// keyboard and the profile store (none while the window runs without a keyboard link), the two
// prompters, the keyboard worker, the view, the panel state and the lighting panel, and the
// window's activity (settingsDirty and the busy state). Owned by MainWindowLogic and the window.
#pragma once

#include <functional>
#include <string>

#include "device/app_state.h"
#include "config/prompter.h"
#include "store/keyboard_writer.h"
#include "store/profile_store.h"
#include "store/settings_image.h"
#include "desktop/session/keyboard_profiles.h"
#include "desktop/session/keyboard_worker.h"
#include "desktop/lighting_panel/lighting_port.h"
#include "desktop/main_window/main_window_view.h"
#include "desktop/lighting_panel/panel_state.h"
#include "desktop/main_window/window_activity.h"

namespace quillmar {

struct WindowContext {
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
    LightingPort& lighting;
    WindowActivity& activity;
    // The image could not be read from the keyboard: asks whether to read it again (the reason
    // given, or none when the refusal of a write is what brings it up). Set by MainWindowLogic.
    std::function<void(const std::string& reason)> offerReadAgain = [](const std::string&) {};

    bool connected() const { return keyboard != nullptr && store != nullptr; }
    // The image is only a stand-in for the keyboard's configuration: nothing is written from it
    // and no edit is taken, until a read succeeds.
    bool imageIsStandIn() const { return workingCopy.mirror.imageIsStandIn; }
    // The cached active profile (no keyboard I/O): -1 unknown, 0..2, 3 or more none editable.
    int activeProfile() const {
        return keyboard != nullptr ? keyboard->access().activeProfile() : -1;
    }
};

}  // namespace quillmar
