// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A profile file about to be restored, checked and read as a restore reads it, with the check
// that failed named and explained for quillmar-cli and the D-Bus service.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "store/profile_store.h"

namespace quillmar {

// What the import check and a full read say about a profile file.
struct ProfileFileVerdict {
    bool valid = false;
    // The failed check: a name from the import check ("checksum", "header_length", ...), "open"
    // when the file can't be read, "content" when the file is shorter than its header says. Empty
    // when valid.
    std::string check;
    std::string reason;                   // the failed check explained
    std::optional<ImageContent> content;  // the file decoded, when valid
};

// The import check (its "PROFILE_FORMAT_ERROR" message goes through the store's prompter), then
// the file is read with every count and offset checked, as a restore would read it.
ProfileFileVerdict checkProfileFile(ProfileStore& store, const std::filesystem::path& path);
// The same checks without a message to anyone.
ProfileFileVerdict checkProfileFile(const std::filesystem::path& path);

}  // namespace quillmar
