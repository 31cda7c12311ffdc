// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The POSIX launcher: the program by its absolute path, no shell, no arguments, its own folder as
// working directory, detached; every failure with its reason; our own folder never changed.
#include "desktop/firmware_update/program_launcher.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tests/config/temp_folder.h"
#include "tests/desktop/profile_manager/dialog_fixture.h"

namespace quillmar {
namespace {

using testing::TempFolder;
using testing::waitForFile;

// Writes an executable script, creating its folder first.
void writeProgram(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    ASSERT_EQ(::chmod(file.c_str(), 0755), 0);
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PosixProgramLauncher, StartsTheProgramDetachedInItsFolder) {
    TempFolder temp;
    // A quote, $(), & and backticks would all be interpreted by a shell, so the start must pass
    // this path without one.
    const std::filesystem::path folder = temp.path() / "it's $(here) & `there`";
    const std::filesystem::path program = folder / "run me";
    // The script records its folder, its arguments and its parent, then ends.
    writeProgram(program,
                 "#!/bin/sh\n"
                 "{ pwd -P; echo \"$#\"; echo \"$0\"; } > out.tmp && mv out.tmp out\n");
    // Kept to show that the launcher leaves the test process's own folder unchanged.
    const std::filesystem::path before = std::filesystem::current_path();

    PosixProgramLauncher launcher;
    const LaunchResult result = launcher.startDetached({program, folder});
    EXPECT_TRUE(result.started) << result.reason;
    EXPECT_TRUE(result.reason.empty());
    EXPECT_EQ(std::filesystem::current_path(), before) << "our own folder is never changed";
    ASSERT_TRUE(waitForFile(folder / "out"));
    // $0 is the program path exactly as given, and 0 is its argument count.
    EXPECT_EQ(readText(folder / "out"),
              std::filesystem::canonical(folder).string() + "\n0\n" + program.string() + "\n");

    // The middle process was reaped and the program is not our child.
    errno = 0;
    // waitpid with -1 and WNOHANG fails with ECHILD only when the process has no children at all.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(PosixProgramLauncher, FailuresComeBackWithTheirReason) {
    TempFolder temp;
    writeProgram(temp.path() / "garbage", std::string("\x7f\x01\x02 nothing runnable", 20));
    writeProgram(temp.path() / "fine", "#!/bin/sh\nexit 0\n");
    // Each failure's reason carries the system's error text, or "not absolute" for a relative
    // program, which is refused before starting. A missing working directory also gives ENOENT.
    const struct {
        LaunchRequest request;
        std::string reasonHas;
    } cases[] = {
        {{temp.path() / "missing", temp.path()}, std::strerror(ENOENT)},
        {{temp.path() / "garbage", temp.path()}, std::strerror(ENOEXEC)},
        {{temp.path() / "fine", temp.path() / "no folder"}, std::strerror(ENOENT)},
        {{"relative/program", temp.path()}, "not absolute"},
    };
    PosixProgramLauncher launcher;
    for (const auto& c : cases) {
        const LaunchResult result = launcher.startDetached(c.request);
        EXPECT_FALSE(result.started) << c.request.program;
        EXPECT_NE(result.reason.find(c.reasonHas), std::string::npos)
            << c.request.program << ": " << result.reason;
    }
    // The same missing-folder case again, checking that its reason names the folder.
    const LaunchResult chdirFailed =
        launcher.startDetached({temp.path() / "fine", temp.path() / "no folder"});
    EXPECT_NE(chdirFailed.reason.find("no folder"), std::string::npos) << chdirFailed.reason;
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "no child is left to reap";
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace
}  // namespace quillmar
