// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/xdg_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace quillmar {

namespace {

// Gives the variable's value only when it is set, not empty and absolute; an unset, empty or
// relative value gives an empty path, which is what callers test to fall back.
std::filesystem::path absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return {};
    }
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path{};
}

std::filesystem::path homeFolder() {
    if (auto home = absoluteFromEnvironment("HOME"); !home.empty()) {
        return home;
    }
    // sysconf returns -1 when the system sets no limit; the buffer then takes 16384 bytes.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // The entry counts only when the lookup succeeded, found the user and its home starts with
    // '/'; anything else leaves the home unknown.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return std::filesystem::path(found->pw_dir);
    }
    return {};
}

std::filesystem::path baseFolder(const char* variable, const std::filesystem::path& fallback) {
    if (auto path = absoluteFromEnvironment(variable); !path.empty()) {
        return path;
    }
    const auto home = homeFolder();
    // No home gives an empty path, never a bare ".config" that would resolve against the current
    // directory.
    return home.empty() ? std::filesystem::path{} : home / fallback;
}

}  // namespace

std::filesystem::path xdgConfigHome() {
    return baseFolder("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path xdgDataHome() {
    return baseFolder("XDG_DATA_HOME", std::filesystem::path(".local") / "share");
}

std::filesystem::path xdgRuntimeDir() {
    // No fallback below the home folder here: unset, empty or relative all give an empty path.
    return absoluteFromEnvironment("XDG_RUNTIME_DIR");
}

}  // namespace quillmar
