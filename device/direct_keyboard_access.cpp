// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/direct_keyboard_access.h"

#include "device/device_watch.h"

namespace quillmar {

// The built-in table stands in until ReadDefaultKeyTable succeeds, so defaultKeyTable() always
// returns a full table even before any read.
DirectKeyboardAccess::DirectKeyboardAccess(CommandSet& commands, const ConnectionState& connection)
    : commands_(commands), connection_(connection), defaultKeyTable_(builtInDefaultKeyTable()) {}

bool DirectKeyboardAccess::readConnectInfo() {
    // Clearing both flags makes completeConnectReads() repeat both reads, even when an earlier
    // connect had already finished them.
    defaultKeyTableRead_ = false;
    deviceInfoRead_ = false;
    return completeConnectReads();
}

bool DirectKeyboardAccess::completeConnectReads() {
    // Each read runs only while its flag is clear, so a later call repeats just the one that
    // failed.
    if (!defaultKeyTableRead_) {
        std::array<std::uint8_t, 512> table{};
        if (commands_.ReadDefaultKeyTable(table) == kSuccess) {
            defaultKeyTable_ = table;
            defaultKeyTableRead_ = true;
        }
    }
    if (!deviceInfoRead_) {
        std::array<std::uint8_t, kDeviceInfoSize> info{};
        if (commands_.ReadDeviceInfo(info) == kSuccess) {
            // Macro space is counted in units of 128, so a byte of 5 gives 640.
            macroSpace_ = info[kDeviceInfoMacroUnits] * 128;
            activeProfile_ = info[kDeviceInfoActiveProfile];
            deviceInfoRead_ = true;
        }
    }
    return defaultKeyTableRead_ && deviceInfoRead_;
}

int DirectKeyboardAccess::currentProfile() {
    // -1 means that no profile is cached.
    if (activeProfile_ != -1) {
        return activeProfile_;
    }
    std::array<std::uint8_t, kDeviceInfoSize> info{};
    if (commands_.ReadDeviceInfo(info) != kSuccess) {
        return -1;
    }
    activeProfile_ = info[kDeviceInfoActiveProfile];
    return activeProfile_;
}

bool DirectKeyboardAccess::setCurrentProfile(int profile) {
    if (profile < 0) {
        return false;
    }
    // The whole device information is read and written back, so every byte except the profile
    // keeps the keyboard's value.
    std::array<std::uint8_t, kDeviceInfoSize> info{};
    if (commands_.ReadDeviceInfo(info) != kSuccess) {
        return false;
    }
    info[kDeviceInfoActiveProfile] = static_cast<std::uint8_t>(profile);
    const bool written = commands_.WriteDeviceInfo(info) == kSuccess;
    // After a failed write the cache is dropped, so the next currentProfile() reads what the
    // keyboard really holds.
    activeProfile_ = written ? profile : -1;
    return written;
}

}  // namespace quillmar
