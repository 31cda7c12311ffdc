// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The user's runtime folder: where the program keeps what lives only while it runs (the
// single-instance lock and socket, the keyboard lock). $XDG_RUNTIME_DIR when set; without it a
// folder "quillmar-<uid>" in the temporary folder, made with mode 0700 when missing, which must
// be a real folder (not a symbolic link) owned by the user with mode 0700.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace quillmar {

struct RuntimeFolder {
    std::filesystem::path path;
    // The user it belongs to.
    uid_t userId = 0;
    // Why the folder may not hold the program's files ("" when it may).
    std::string problem;
};

RuntimeFolder userRuntimeFolder();

// "" when `folder` is a folder, not a symbolic link, owned by `user`, with mode 0700; else what
// is wrong with it, for the user.
std::string privateFolderProblem(const std::filesystem::path& folder, uid_t user);

// The lock every program of the user takes around a command group, so that the desktop program
// and quillmar-cli never interleave their groups on the keyboard.
std::filesystem::path keyboardLockFile(const RuntimeFolder& folder);

}  // namespace quillmar
