// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The per-user data folder: $XDG_DATA_HOME/Tarnel TK7400QX (default ~/.local/share/...).
#pragma once

#include <filesystem>

namespace quillmar {

std::filesystem::path userFolderPath();

// Creates the folder when it does not exist and seeds it with UserDengColor_0..2.userd copied
// from the template Skins/UserDengColor_3.userd of the program folder; an existing folder is
// left as it is. False when the folder can't be created.
bool ensureUserFolder(const std::filesystem::path& programFolder);

// The profile cache file "$Profile0" in the per-user folder (the folder is provisioned first).
std::filesystem::path profileCachePath(const std::filesystem::path& programFolder);

}  // namespace quillmar
