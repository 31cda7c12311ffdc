#include "device/direct_keyboard_access.h"

#include "device/device_watch.h"

namespace quillmar {

DirectKeyboardAccess::DirectKeyboardAccess(CommandSet& commands, const ConnectionState& connection)
    : commands_(commands), connection_(connection), defaultKeyTable_(builtInDefaultKeyTable()) {}

bool DirectKeyboardAccess::readConnectInfo() {
    std::array<std::uint8_t, 512> table{};
    defaultKeyTableRead_ = false;
    const bool tableRead = commands_.ReadDefaultKeyTable(table) == kSuccess;
    if (tableRead) {
        defaultKeyTable_ = table;
        defaultKeyTableRead_ = true;
    }
    std::array<std::uint8_t, kDeviceInfoSize> info{};
    const bool infoRead = commands_.ReadDeviceInfo(info) == kSuccess;
    if (infoRead) {
        macroSpace_ = info[kDeviceInfoMacroUnits] * 128;
        activeProfile_ = info[kDeviceInfoActiveProfile];
    }
    return tableRead && infoRead;
}

int DirectKeyboardAccess::currentProfile() {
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
    std::array<std::uint8_t, kDeviceInfoSize> info{};
    if (commands_.ReadDeviceInfo(info) != kSuccess) {
        return false;
    }
    info[kDeviceInfoActiveProfile] = static_cast<std::uint8_t>(profile);
    const bool written = commands_.WriteDeviceInfo(info) == kSuccess;
    activeProfile_ = written ? profile : -1;
    return written;
}

}  // namespace quillmar
