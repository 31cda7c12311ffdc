// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The configuration store as the command line uses it: a settings image, its working copy and
// the profile store over one keyboard access, with messages on standard error.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "cli/cli_prompter.h"
#include "device/keyboard_access.h"
#include "store/profile_store.h"

namespace quillmar {

class CliStore {
public:
    explicit CliStore(KeyboardAccess& keyboard);

    ProfileStore& store() { return store_; }
    CliPrompter& prompter() { return prompter_; }

private:
    SettingsImage settings_;
    WorkingCopy workingCopy_;
    CliPrompter prompter_;
    ProfileStore store_;
};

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

}  // namespace quillmar
