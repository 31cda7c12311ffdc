// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One program at a time on the keyboard, between real processes: quillmar-cli and the desktop
// program take the per-user keyboard lock around their command groups and wait while another
// program holds it (the test holds it in their place), and a quillmar-cli run that changed the
// keyboard makes the running desktop program read the keyboard again.
#include <gtest/gtest.h>
#include <signal.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "config/instance_channel.h"
#include "device/keyboard_lock.h"
#include "device/keyboard_models.h"
#include "sim/keyboard_firmware.h"
#include "sim/state_file.h"
#include "tests/cli/cli_process.h"

namespace quillmar::test {
namespace {

class KeyboardLockProcess : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(runtime());
        ::chmod(runtime().c_str(), 0700);
        std::filesystem::create_directories(home() / "config" / "Tarnel TK7400QX");
        std::ofstream(home() / "config" / "Tarnel TK7400QX" / "registry.ini")
            << "[Values]\ndwLanguageId=dword:00000409\n";
    }

    const std::filesystem::path& home() const { return home_.path(); }
    std::filesystem::path runtime() const { return home_ / "run"; }
    std::filesystem::path state() const { return home_ / "keyboard.state"; }
    // The lock every program of this user takes (the same file the programs name).
    std::filesystem::path lockFile() const { return runtime() / "quillmar-keyboard.lock"; }

    std::map<std::string, std::string> environment() const {
        return {{"XDG_RUNTIME_DIR", runtime().string()},
                {"QT_QPA_PLATFORM", "offscreen"},
                {"QUILLMAR_UI_TRACE", "1"},
                {"QUILLMAR_NAMED_EVENTS", "0"},
                {"QUILLMAR_SESSION_WATCH", "0"},
                {"ASAN_OPTIONS", "detect_leaks=0"}};
    }

    CliRun cli(const std::vector<std::string>& args) { return runCli(home(), args, environment()); }

    int activeProfileInStateFile() const {
        const sim::LoadedState loaded = sim::loadStateFile(state(), kModel505B);
        return loaded.memory ? loaded.memory->deviceInfo[sim::kActiveProfileAt] : -1;
    }

private:
    TempFolder home_;
};

TEST_F(KeyboardLockProcess, TheToolWaitsWhileAnotherProgramHasTheKeyboard) {
    ASSERT_EQ(cli({"--simulate=" + state().string(), "profile", "1"}).exitCode, 0);
    ASSERT_EQ(activeProfileInStateFile(), 1);

    KeyboardLock otherProgram(lockFile());
    KeyboardLockHold held = otherProgram.take();
    ASSERT_TRUE(held.held());
    BackgroundProcess tool(home(), QUILLMAR_CLI_PATH,
                           {"--simulate=" + state().string(), "profile", "2"}, environment());
    ASSERT_TRUE(tool.started());
    ASSERT_TRUE(tool.waitForError("waiting for the keyboard")) << tool.err();
    EXPECT_EQ(activeProfileInStateFile(), 1) << "the tool changed the keyboard without the lock";

    held.release();
    EXPECT_EQ(tool.stop(0), 0) << tool.err();
    EXPECT_EQ(activeProfileInStateFile(), 2);
    EXPECT_NE(tool.out().find("Active profile set to 2"), std::string::npos) << tool.out();
}

TEST_F(KeyboardLockProcess, TheToolsLockIsTheSameFileAndGivenBackAtItsEnd) {
    ASSERT_EQ(cli({"--simulate=" + state().string(), "report-rate", "3"}).exitCode, 0);
    ASSERT_TRUE(std::filesystem::is_regular_file(lockFile()));
    KeyboardLock after(lockFile());
    EXPECT_TRUE(after.tryTake().held()) << "the tool kept the lock";
}

TEST_F(KeyboardLockProcess, AToolWithAPrivateSimulatedKeyboardTakesNoLock) {
    KeyboardLock otherProgram(lockFile());
    KeyboardLockHold held = otherProgram.take();
    const CliRun run = cli({"--simulate", "profile", "2"});  // no state file: nobody else's
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("waiting for the keyboard"), std::string::npos) << run.err;
}

TEST_F(KeyboardLockProcess, ALockFileThatCannotBeUsedIsAFailureThatNamesIt) {
    std::filesystem::create_directory(lockFile());  // a folder where the lock file goes
    const CliRun run = cli({"--simulate=" + state().string(), "profile", "2"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find(lockFile().string()), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nothing was sent"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(state())) << "something was sent without the lock";
}

#ifdef QUILLMAR_APP_PATH

TEST_F(KeyboardLockProcess, TheDesktopProgramReadsTheKeyboardAgainAfterTheToolChangedIt) {
    BackgroundProcess program(home(), QUILLMAR_APP_PATH, {"--simulate=" + state().string()},
                              environment());
    ASSERT_TRUE(program.started());
    auto at = program.waitForError("window shown");
    ASSERT_TRUE(at) << program.err();
    at = program.waitForError("profile buttons: 1135 checked", *at);
    ASSERT_TRUE(at) << program.err();

    // quillmar-cli switches the keyboard to profile 2 (the window's Profile 3).
    const CliRun run = cli({"--simulate=" + state().string(), "profile", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;
    at = program.waitForError("keyboard changed by another program", *at);
    ASSERT_TRUE(at) << program.err();
    at = program.waitForError("profile buttons: 1137 checked", *at);
    EXPECT_TRUE(at) << "the program did not read the keyboard again:\n" << program.err();

    // A run that only reads tells nothing.
    const CliRun info = cli({"--simulate=" + state().string(), "info"});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    // The change the program read was the tool's: the state file holds profile 2 as well.
    EXPECT_EQ(activeProfileInStateFile(), 2);
    EXPECT_EQ(program.stop(SIGTERM), 0) << program.err();
    EXPECT_EQ(program.err().find("keyboard changed by another program", *at), std::string::npos)
        << "a run that changed nothing was told:\n"
        << program.err();
}

TEST_F(KeyboardLockProcess, TheDesktopProgramWaitsForTheKeyboardWithoutFreezingItsWindow) {
    BackgroundProcess program(home(), QUILLMAR_APP_PATH, {"--simulate=" + state().string()},
                              environment());
    ASSERT_TRUE(program.started());
    auto at = program.waitForError("profile buttons: 1135 checked");
    ASSERT_TRUE(at) << program.err();

    KeyboardLock otherProgram(lockFile());
    KeyboardLockHold held = otherProgram.take();
    ASSERT_TRUE(held.held());
    // The keyboard's own profile switch: the program's refresh must wait for the lock.
    ASSERT_EQ(cli({"sim", "press", "profile", "1"}).exitCode, 0);
    at = program.waitForError("keyboard lock: waiting for another program", *at);
    ASSERT_TRUE(at) << program.err();
    // The window still answers while its keyboard worker waits.
    InstancePaths paths;
    paths.lockFile = runtime() / "RQ40P17C-TK7400QX.lock";
    paths.socketFile = runtime() / "RQ40P17C-TK7400QX.socket";
    paths.userId = ::geteuid();
    EXPECT_EQ(signalRunningInstance(paths, openSignal()), SignalResult::Handled);
    EXPECT_EQ(program.err().find("profile buttons: 1136 checked", *at), std::string::npos)
        << "the refresh ran while another program had the keyboard";

    held.release();
    EXPECT_TRUE(program.waitForError("profile buttons: 1136 checked", *at)) << program.err();
    EXPECT_EQ(program.stop(SIGTERM), 0) << program.err();
}

TEST_F(KeyboardLockProcess, TheDesktopProgramEndsWhileWaitingForTheKeyboard) {
    BackgroundProcess program(home(), QUILLMAR_APP_PATH, {"--simulate=" + state().string()},
                              environment());
    ASSERT_TRUE(program.started());
    auto at = program.waitForError("profile buttons: 1135 checked");
    ASSERT_TRUE(at) << program.err();
    KeyboardLock otherProgram(lockFile());
    KeyboardLockHold held = otherProgram.take();
    ASSERT_EQ(cli({"sim", "press", "profile", "2"}).exitCode, 0);
    ASSERT_TRUE(program.waitForError("keyboard lock: waiting for another program", *at))
        << program.err();
    // SIGTERM ends the wait and the program, with the lock still held by the other program.
    EXPECT_EQ(program.stop(SIGTERM), 0) << program.err();
    EXPECT_TRUE(held.held());
}

#endif

}  // namespace
}  // namespace quillmar::test
