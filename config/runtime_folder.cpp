// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "config/xdg_dirs.h"

namespace quillmar {

// lstat reports a symbolic link as itself instead of following it. The checks run in order and
// only the first failure is described.
std::string privateFolderProblem(const std::filesystem::path& folder, uid_t user) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) {
        return "the folder " + folder.string() + " cannot be read: " + std::strerror(errno);
    }
    std::string what;
    if (S_ISLNK(info.st_mode)) {
        what = "it is a symbolic link";
    } else if (!S_ISDIR(info.st_mode)) {
        what = "it is not a folder";
    } else if (info.st_uid != user) {
        what = "it belongs to user id " + std::to_string(info.st_uid);
    } else if ((info.st_mode & 07777) != 0700) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        what = std::string("its mode is ") + mode;
    } else {
        return {};
    }
    return "the folder " + folder.string() +
           " that holds the single-instance and keyboard locks is not private (" + what +
           "); it must be a folder of your own with mode 0700, not a symbolic link. Remove it, "
           "or start the program in a desktop session that sets XDG_RUNTIME_DIR";
}

RuntimeFolder userRuntimeFolder() {
    RuntimeFolder folder;
    // The effective user id both names the fallback folder and is the owner the check requires.
    folder.userId = ::geteuid();
    folder.path = xdgRuntimeDir();
    // A folder from XDG_RUNTIME_DIR is taken as given and is not checked, so problem stays empty.
    if (folder.path.empty()) {
        std::error_code ec;
        folder.path = std::filesystem::temp_directory_path(ec) /
                      ("quillmar-" + std::to_string(folder.userId));
        // Made private from the start; one that exists already is checked as it stands.
        ::mkdir(folder.path.c_str(), 0700);
        folder.problem = privateFolderProblem(folder.path, folder.userId);
    }
    return folder;
}

std::filesystem::path keyboardLockFile(const RuntimeFolder& folder) {
    // The path is built even when folder.problem is set; callers must look at problem first.
    return folder.path / "quillmar-keyboard.lock";
}

}  // namespace quillmar
