// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the profile flows need of the connected keyboard beyond KeyboardAccess: writing the active
// profile and forgetting the cached one, so the next currentProfile() reads it from the keyboard
// again (after the keyboard changed its profile by itself). Called only from keyboard-worker jobs.
#pragma once

#include "device/app_state.h"
#include "device/device_watch.h"
#include "device/direct_keyboard_access.h"
#include "device/keyboard_access.h"

namespace quillmar {

class KeyboardProfiles {
public:
    virtual ~KeyboardProfiles() = default;
    virtual KeyboardAccess& access() = 0;
    // Device info byte 10; the cached active profile follows (-1 when the write failed).
    virtual void setCurrentProfile(int profile) = 0;
    virtual void forgetActiveProfile() = 0;
};

// The program's keyboard: the device watch, whose cached profile is AppState's.
class WatchedKeyboard : public KeyboardProfiles {
public:
    WatchedKeyboard(DeviceWatch& watch, AppState& app) : watch_(watch), app_(app) {}
    KeyboardAccess& access() override { return watch_; }
    void setCurrentProfile(int profile) override { watch_.setCurrentProfile(profile); }
    void forgetActiveProfile() override { app_.activeProfile = -1; }

private:
    DeviceWatch& watch_;
    AppState& app_;
};

// A keyboard opened without the watch threads (tests, tools).
class DirectKeyboard : public KeyboardProfiles {
public:
    explicit DirectKeyboard(DirectKeyboardAccess& keyboard) : keyboard_(keyboard) {}
    KeyboardAccess& access() override { return keyboard_; }
    void setCurrentProfile(int profile) override { keyboard_.setCurrentProfile(profile); }
    void forgetActiveProfile() override { keyboard_.forgetProfile(); }

private:
    DirectKeyboardAccess& keyboard_;
};

}  // namespace quillmar
