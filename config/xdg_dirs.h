// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The per-user base folders of the XDG base directory rules. A variable that is unset, empty or
// not an absolute path is ignored, as the rules ask; the fallback is below the home folder
// ($HOME, else the account's home from the password database). Empty when no home is known.
#pragma once

#include <filesystem>

namespace quillmar {

// $XDG_CONFIG_HOME, default ~/.config. Per-user settings live here.
std::filesystem::path xdgConfigHome();

// $XDG_DATA_HOME, default ~/.local/share. Stands in for the local application-data folder.
std::filesystem::path xdgDataHome();

// $XDG_RUNTIME_DIR when set and absolute, else empty.
std::filesystem::path xdgRuntimeDir();

}  // namespace quillmar
