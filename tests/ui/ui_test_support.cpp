/*
 * Temporary folders made by mkdtemp under the system temp folder back both PrivateUserFolders and
 * ScratchFolder. PrivateUserFolders makes config, data and runtime subfolders and points the XDG
 * variables at them. Each destructor removes its whole tree and ignores errors. writeFile makes
 * missing parent folders first. waitUntil polls a condition while running the Qt event loop.
 */
#include "tests/ui/ui_test_support.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>

namespace quillmar::testing {
namespace {

std::filesystem::path makeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillmar-ui-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer in place; on failure an empty path is returned.
    if (::mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern;
}

}  // namespace

PrivateUserFolders::PrivateUserFolders() : root_(makeTempFolder()) {
    for (const char* name : {"config", "data", "runtime"}) {
        std::filesystem::create_directories(root_ / name);
    }
    // The runtime folder is set to owner-only access (0700), the mode the XDG runtime folder is
    // required to have.
    std::filesystem::permissions(root_ / "runtime", std::filesystem::perms::owner_all);
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root_ / "runtime").c_str(), 1);
}

PrivateUserFolders::~PrivateUserFolders() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

ScratchFolder::ScratchFolder() : path_(makeTempFolder()) {}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path buildDataFolder() {
    return QUILLMAR_TEST_DATA_DIR;
}

void writeFile(const std::filesystem::path& file, const std::string& content) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        // Running events lets QProcess deliver output and state changes that the condition reads;
        // the short sleep keeps the loop from spinning.
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace quillmar::testing
