// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/cli_store.h"

#include <iostream>

#include "config/program_folder.h"

namespace quillmar {

CliStore::CliStore(KeyboardAccess& keyboard)
    : prompter_(std::cerr), store_(settings_, workingCopy_, keyboard, prompter_, programFolder()) {}

}  // namespace quillmar
