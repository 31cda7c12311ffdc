// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The environment every test process runs in, whoever starts it (ctest, a developer's shell, CI
// as root or as an ordinary user):
// - HOME and every XDG folder (config, data, cache, state, runtime with mode 0700) inside one
//   fresh temporary folder, removed with everything in it at the end;
// - a fixed locale whose language is English (LC_ALL and LANG "C.UTF-8");
// - the offscreen Qt platform, forced, and no display, session bus or accessibility of the user;
// - the program's data folder (language texts, skins) given by QUILLMAR_DATA_DIR, and
//   QUILLMAR_SOURCE_DIR naming the source tree; every other QUILLMAR_* variable removed.
// The test main makes one before anything reads the environment; quillmar-test-env makes one for
// the commands ctest runs directly. Child processes inherit it.
#pragma once

#include <sys/types.h>

#include <filesystem>

namespace quillmar::testing {

struct SandboxSetup {
    std::filesystem::path dataFolder;    // QUILLMAR_DATA_DIR
    std::filesystem::path sourceFolder;  // QUILLMAR_SOURCE_DIR
};

// The source tree this test support was built from, and its data folder (language texts).
SandboxSetup sourceTreeSetup();

class TestSandbox {
public:
    explicit TestSandbox(const SandboxSetup& setup);
    ~TestSandbox();
    TestSandbox(const TestSandbox&) = delete;
    TestSandbox& operator=(const TestSandbox&) = delete;

    // False when the temporary folder could not be made; the environment is then unchanged.
    bool ready() const { return !root_.empty(); }
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path home() const { return root_ / "home"; }

private:
    std::filesystem::path root_;
    pid_t owner_ = 0;  // a forked child never removes its parent's folder
};

// Removes a folder and everything in it, also what a test left without write permission.
void removeTree(const std::filesystem::path& folder);

}  // namespace quillmar::testing
