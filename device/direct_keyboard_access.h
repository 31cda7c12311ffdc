// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// KeyboardAccess for a program without the device watch threads (the command-line tool, tests):
// after the configuration collection is open, `readConnectInfo` does what the connect
// notification does, and the profile is cached the same way.
#pragma once

#include <atomic>

#include "device/keyboard_access.h"

namespace quillmar {

class DirectKeyboardAccess : public KeyboardAccess {
public:
    DirectKeyboardAccess(CommandSet& commands, const ConnectionState& connection);

    // Reads the default key table and the device information. False when either read failed
    // (the built-in default table and a macro space of 0 are kept then, and
    // completeConnectReads() tries again).
    bool readConnectInfo();

    CommandSet& commands() override { return commands_; }
    int currentProfile() override;
    int activeProfile() const override { return activeProfile_; }
    int macroSpace() const override { return macroSpace_; }
    int keyPositions() const override { return connection_.keyPositions; }
    int keyTableSize() const override { return connection_.keyTableSize; }
    std::uint32_t modelId() const override { return connection_.modelId; }
    std::array<std::uint8_t, 512> defaultKeyTable() const override { return defaultKeyTable_; }
    bool defaultKeyTableRead() const override { return defaultKeyTableRead_; }
    bool deviceInfoRead() const override { return deviceInfoRead_; }
    bool completeConnectReads() override;

    // Writes the active profile (device info byte 10); false when it failed.
    bool setCurrentProfile(int profile);
    // Forgets the cached profile, so the next currentProfile() reads it.
    void forgetProfile() { activeProfile_ = -1; }

private:
    CommandSet& commands_;
    const ConnectionState& connection_;
    std::atomic<int> activeProfile_{-1};
    std::atomic<int> macroSpace_{0};
    std::array<std::uint8_t, 512> defaultKeyTable_;
    std::atomic<bool> defaultKeyTableRead_{false};
    std::atomic<bool> deviceInfoRead_{false};
};

}  // namespace quillmar
