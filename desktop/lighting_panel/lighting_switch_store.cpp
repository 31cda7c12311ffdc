// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/lighting_panel/lighting_switch_store.h"

#include "config/ini_file.h"
#include "lighting/user_mode_file.h"

namespace quillmar {
namespace {

constexpr const char* kSection = "KEYCOLOR";
constexpr const char* kKey = "DengCheck";

}  // namespace

// On only when the stored value's leading integer is 1. A missing key reads as "0", and any other
// number, such as 2, reads as off.
bool readLightingSwitch(const std::filesystem::path& userSettingsFile) {
    return parseLeadingInt(CIniFile(userSettingsFile).GetString(kSection, kKey, "0")) == 1;
}

// Stores "1" or "0", the only values the reader tells apart, and passes on whether the write
// succeeded.
bool writeLightingSwitch(const std::filesystem::path& userSettingsFile, bool on) {
    return CIniFile(userSettingsFile).WriteString(kSection, kKey, on ? "1" : "0");
}

}  // namespace quillmar
