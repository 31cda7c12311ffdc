// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The stored state of the lighting switch: "DengCheck" in section "KEYCOLOR" of the per-user
// settings file "ucfg.ini", "1" on and "0" off; off when missing.
#pragma once

#include <filesystem>

namespace quillmar {

bool readLightingSwitch(const std::filesystem::path& userSettingsFile);
// One atomic write of the key; false when it failed (the file is then as it was).
bool writeLightingSwitch(const std::filesystem::path& userSettingsFile, bool on);

}  // namespace quillmar
