// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The profile manager's list in the per-user profile strings (AppProfileStore): section
// "PROFILES", "PROFILE00" the number of entries, "PROFILE01", "PROFILE02", ... each entry's file.
// Nothing in the program reads it back; it is kept for the user and other tools.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "config/app_profile_store.h"

namespace quillmar {

// "PROFILE%02d".
std::string profileListValueName(int number);

// Sets the count and every entry in one atomic write of the file; the file's other sections, keys
// and lines stay as they were. Entries beyond the count from an earlier, longer list are left
// alone (the count says where the list ends). False when the file could not be read or written.
bool writeProfileList(const AppProfileStore& store,
                      const std::vector<std::filesystem::path>& files);

}  // namespace quillmar
