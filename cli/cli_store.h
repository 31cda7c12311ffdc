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
#include "store/profile_file_verdict.h"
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

}  // namespace quillmar
