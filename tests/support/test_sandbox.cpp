// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/test_sandbox.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace quillmar::testing {
namespace {

// Variables of the user's session that would change what a test sees: the program's own
// switches, Qt's platform, style and scaling choices, the locale, the desktop.
bool inheritedSetting(std::string_view name) {
    if (name == "QT_PLUGIN_PATH" || name == "QT_QPA_PLATFORM_PLUGIN_PATH") {
        return false;  // where Qt is installed, not a choice of the user
    }
    for (const std::string_view prefix : {"QUILLMAR_", "QT_", "LC_"}) {
        if (name.substr(0, prefix.size()) == prefix) {
            return true;
        }
    }
    for (const std::string_view exact :
         {"LANGUAGE", "DISPLAY", "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "XDG_CURRENT_DESKTOP",
          "XDG_SESSION_TYPE", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID",
          "KDE_FULL_SESSION"}) {
        if (name == exact) {
            return true;
        }
    }
    return false;
}

void clearInheritedSettings() {
    std::vector<std::string> names;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('='));
        if (inheritedSetting(name)) {
            names.emplace_back(name);
        }
    }
    for (const std::string& name : names) {
        ::unsetenv(name.c_str());
    }
}

void set(const char* name, const std::filesystem::path& value) {
    ::setenv(name, value.c_str(), 1);
}

std::filesystem::path makeRoot() {
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) {
        temp = "/tmp";
    }
    std::string pattern = (temp / "quillmar-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern;
}

}  // namespace

SandboxSetup sourceTreeSetup() {
    const std::filesystem::path source = QUILLMAR_TEST_SOURCE_DIR;
    return SandboxSetup{source / "data", source};
}

TestSandbox::TestSandbox(const SandboxSetup& setup) : root_(makeRoot()), owner_(::getpid()) {
    if (root_.empty()) {
        return;
    }
    const std::filesystem::path home = root_ / "home";
    const std::filesystem::path runtime = root_ / "runtime";
    std::error_code ec;
    for (const auto& folder : {home / ".config", home / ".local" / "share",
                               home / ".local" / "state", home / ".cache", runtime}) {
        std::filesystem::create_directories(folder, ec);
    }
    ::chmod(runtime.c_str(), 0700);

    clearInheritedSettings();
    set("HOME", home);
    set("XDG_CONFIG_HOME", home / ".config");
    set("XDG_DATA_HOME", home / ".local" / "share");
    set("XDG_STATE_HOME", home / ".local" / "state");
    set("XDG_CACHE_HOME", home / ".cache");
    set("XDG_RUNTIME_DIR", runtime);
    // "C" is English to the program's language choice, and C.UTF-8 exists on every system.
    ::setenv("LANG", "C.UTF-8", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    // Windows only on the offscreen platform; a session bus address nobody listens on.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (runtime / "no-bus").string()).c_str(), 1);
    set("QUILLMAR_DATA_DIR", setup.dataFolder);
    set("QUILLMAR_SOURCE_DIR", setup.sourceFolder);
}

TestSandbox::~TestSandbox() {
    if (!root_.empty() && ::getpid() == owner_) {
        removeTree(root_);
    }
}

void removeTree(const std::filesystem::path& folder) {
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        return;
    }
    // Folders a test made read-only are opened again so that their content can go.
    ::chmod(folder.c_str(), 0700);
    for (auto it = std::filesystem::recursive_directory_iterator(
             folder, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            ::chmod(it->path().c_str(), 0700);
        }
    }
    std::filesystem::remove_all(folder, ec);
}

}  // namespace quillmar::testing
