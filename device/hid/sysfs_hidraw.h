// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading the hidraw class of sysfs: which hidraw nodes exist, their device node, the vendor and
// product of the HID device behind each, and its report descriptor.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/hid_types.h"

namespace quillmar {

struct HidrawNodeInfo {
    std::string sysName;     // "hidraw3"
    std::string deviceNode;  // "/dev/hidraw3"
    HidAttributes attributes;
    std::vector<std::uint8_t> reportDescriptor;
};

// The names of <sysfsRoot>/class/hidraw/*, ordered by their number ("hidraw2" before
// "hidraw10"). Empty when the class does not exist (no hidraw device was ever present); nothing
// when the folder exists but can't be read.
std::optional<std::vector<std::string>> listHidrawEntries(const std::filesystem::path& sysfsRoot);

// Everything about one entry; nothing when its uevent files or descriptor are missing or
// malformed.
std::optional<HidrawNodeInfo> readHidrawNode(const std::filesystem::path& sysfsRoot,
                                             const std::filesystem::path& devRoot,
                                             const std::string& sysName);

// KEY=VALUE lines of a uevent file; other lines are ignored.
std::map<std::string, std::string> parseUevent(std::string_view text);

// "BBBB:VVVVVVVV:PPPPPPPP" (hex, any letter case) of a HID device's uevent.
struct HidIds {
    std::uint32_t bus = 0;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
};
std::optional<HidIds> parseHidId(std::string_view value);

// DEVNAME of a hidraw uevent as a path under devRoot; nothing when it would leave devRoot.
std::optional<std::filesystem::path> deviceNodeOf(const std::filesystem::path& devRoot,
                                                  std::string_view devName);

}  // namespace quillmar
