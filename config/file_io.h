// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Whole-file reads and atomic whole-file writes. A write goes to a temporary file in the target's
// folder, is flushed to the disk and then renamed over the target, so readers see either the old
// or the new content and a failed write leaves the old file as it was.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillmar {

// nullopt when the file cannot be opened or read (a missing file included).
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// true only when the new content is in place. On failure the temporary file is removed and the
// target keeps its previous content. An existing target keeps its permission bits; a symbolic
// link is followed and the file it names is replaced.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Creates the folder and its missing parents (new folders private to the user, mode 0700).
// true when the folder exists afterwards.
bool ensureFolder(const std::filesystem::path& folder);

}  // namespace quillmar
