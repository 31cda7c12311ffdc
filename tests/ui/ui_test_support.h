// Helpers of the window tests: private per-user folders, the build tree's data folder, and
// skin files written for one test.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <filesystem>
#include <functional>
#include <string>

namespace quillmar::testing {

// Points $XDG_CONFIG_HOME, $XDG_DATA_HOME and $XDG_RUNTIME_DIR at a fresh folder for the life of
// the object, so no test touches the real per-user settings.
class PrivateUserFolders {
public:
    PrivateUserFolders();
    ~PrivateUserFolders();
    PrivateUserFolders(const PrivateUserFolders&) = delete;
    PrivateUserFolders& operator=(const PrivateUserFolders&) = delete;
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

// A fresh folder removed with its content at the end of the test.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The data folder the build put together (generated skin, language files, help).
std::filesystem::path buildDataFolder();

void writeFile(const std::filesystem::path& file, const std::string& content);

// Processes events until the condition holds or the time is up (generous bounds only).
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

}  // namespace quillmar::testing
