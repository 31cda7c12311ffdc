// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// `quillmar-cli sim` against running programs: the desktop program started with --simulate
// (on Qt's offscreen platform, followed through its QUILLMAR_UI_TRACE lines), the same program
// without --simulate, and `quillmar-cli --simulate sim serve`.
#include <gtest/gtest.h>
#include <signal.h>

#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "device/keyboard_models.h"
#include "sim/keyboard_firmware.h"
#include "sim/state_file.h"
#include "tests/cli/cli_process.h"

namespace quillmar::test {
namespace {

using nlohmann::json;

// Each test gets its own TempFolder home. The runtime folder is created with mode 0700 and named
// by XDG_RUNTIME_DIR, and a minimal registry.ini is written for the model.
class SimControl : public ::testing::Test {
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

    // Qt runs offscreen and the UI trace is on; waitForError follows those lines. Named events,
    // session watching and leak reports are off.
    std::map<std::string, std::string> environment() const {
        return {{"XDG_RUNTIME_DIR", runtime().string()},
                {"QT_QPA_PLATFORM", "offscreen"},
                {"QUILLMAR_UI_TRACE", "1"},
                {"QUILLMAR_NAMED_EVENTS", "0"},
                {"QUILLMAR_SESSION_WATCH", "0"},
                {"ASAN_OPTIONS", "detect_leaks=0"}};
    }

    CliRun cli(const std::vector<std::string>& args) { return runCli(home(), args, environment()); }

    // With allow_exceptions false, bad JSON becomes a discarded value instead of a throw, so a
    // broken status shows up as failed comparisons and the test keeps going.
    json statusOf() {
        const CliRun run = cli({"sim", "status", "--json"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return json::parse(run.out, nullptr, false);
    }

    // Returns -1 when the state file cannot be loaded.
    int stateActiveProfile() const {
        const sim::LoadedState loaded = sim::loadStateFile(state(), kModel505B);
        return loaded.memory ? loaded.memory->deviceInfo[sim::kActiveProfileAt] : -1;
    }

private:
    TempFolder home_;
};

#ifdef QUILLMAR_APP_PATH

// Three quillmar-cli runs prepare the state file before the program starts. Profile 2 gets rate 3,
// and then profile 0 is made active again.
TEST_F(SimControl, TheDesktopProgramFollowsTheKeyboardDrivenFromOutside) {
    // Profile 2 of the keyboard runs at 1000 Hz (rate 3), profile 0 at 125 Hz.
    for (const std::vector<std::string>& step :
         {std::vector<std::string>{"profile", "2"}, {"report-rate", "3"}, {"profile", "0"}}) {
        std::vector<std::string> args{"--simulate=" + state().string()};
        args.insert(args.end(), step.begin(), step.end());
        ASSERT_EQ(cli(args).exitCode, 0) << step[0];
    }
    BackgroundProcess program(home(), QUILLMAR_APP_PATH, {"--simulate=" + state().string()},
                              environment());
    ASSERT_TRUE(program.started());
    auto at = program.waitForError("window shown");
    ASSERT_TRUE(at) << program.err();
    ASSERT_TRUE(program.waitForError("profile buttons: 1135 checked")) << program.err();
    ASSERT_TRUE(program.waitForError("report rate buttons: 1147 checked")) << program.err();
    // at now marks this line, so later waits search only after it and an older trace line cannot
    // satisfy them.
    at = program.waitForError("report rate buttons: 1147 checked");

    // The keyboard's own profile switch: the window shows Profile 3 and reads its settings.
    const CliRun press = cli({"sim", "press", "profile", "2"});
    ASSERT_EQ(press.exitCode, 0) << press.err;
    EXPECT_NE(press.out.find("profile 2 is active"), std::string::npos) << press.out;
    at = program.waitForError("profile buttons: 1137 checked", *at);
    ASSERT_TRUE(at) << program.err();
    EXPECT_TRUE(program.waitForError("report rate buttons: 1170 checked", *at)) << program.err();
    EXPECT_EQ(statusOf()["active_profile"], 2);

    // Unplugged: the window hides and the tray shows the missing keyboard.
    ASSERT_EQ(cli({"sim", "unplug"}).exitCode, 0);
    const auto hidden = program.waitForError("window hidden", *at);
    ASSERT_TRUE(hidden) << program.err();
    at = program.waitForError("tray icon 128", *at);
    ASSERT_TRUE(at) << program.err();
    EXPECT_EQ(statusOf()["connected"], false);
    // A press while unplugged is refused with exit code 1 and names the unplugged state.
    const CliRun pressedUnplugged = cli({"sim", "press", "profile", "1"});
    EXPECT_EQ(pressedUnplugged.exitCode, 1);
    EXPECT_NE(pressedUnplugged.err.find("unplugged"), std::string::npos) << pressedUnplugged.err;

    // Plugged in again: the keyboard is back, still on its third profile.
    ASSERT_EQ(cli({"sim", "plug"}).exitCode, 0);
    at = program.waitForError("tray icon 141", *at);
    ASSERT_TRUE(at) << program.err();
    at = program.waitForError("profile buttons: 1137 checked", *at);
    ASSERT_TRUE(at) << program.err();
    EXPECT_EQ(statusOf()["connected"], true);

    // A re-plug at a new path and at the same one are each a removal and an arrival.
    for (const std::vector<std::string>& replug :
         {std::vector<std::string>{"sim", "replug"}, {"sim", "replug", "--same-path"}}) {
        // The loop runs a plain replug and then one with --same-path. The path must stay the same
        // only for the three-word command.
        const std::string pathBefore = statusOf()["path"];
        ASSERT_EQ(cli(replug).exitCode, 0) << replug.size();
        at = program.waitForError("tray icon 128", *at);
        ASSERT_TRUE(at) << program.err();
        at = program.waitForError("tray icon 141", *at);
        ASSERT_TRUE(at) << program.err();
        EXPECT_EQ(statusOf()["path"] == pathBefore, replug.size() == 3) << pathBefore;
    }

    // The window's own profile switch still reaches the keyboard that came back.
    ASSERT_EQ(cli({"sim", "press", "profile", "0"}).exitCode, 0);
    EXPECT_TRUE(program.waitForError("profile buttons: 1135 checked", *at)) << program.err();

    // The channel goes with the program.
    BackgroundProcess kill(home(), QUILLMAR_APP_PATH, {"/Kill"}, environment());
    // A second start with /Kill makes the running program end. After that its sim socket is gone,
    // status exits 3 and the state file keeps profile 0 from the last press.
    EXPECT_EQ(kill.stop(0), 0) << kill.err();
    EXPECT_EQ(program.stop(0), 0) << program.err();
    EXPECT_FALSE(std::filesystem::exists(runtime() / "quillmar-sim.socket"));
    EXPECT_EQ(cli({"sim", "status"}).exitCode, 3);
    EXPECT_EQ(stateActiveProfile(), 0);
}

// Points the program at an empty sysfs root and leaves out --simulate. Every sim command must then
// exit 3 and mention quillmar --simulate, while the program's own instance socket still exists.
TEST_F(SimControl, AProgramStartedWithoutSimulateHasNoChannel) {
    std::filesystem::create_directories(home() / "no-sysfs");
    std::map<std::string, std::string> env = environment();
    env["QUILLMAR_SYSFS_ROOT"] = (home() / "no-sysfs").string();
    BackgroundProcess program(home(), QUILLMAR_APP_PATH, {}, env);
    ASSERT_TRUE(program.waitForError("ready")) << program.err();
    for (const std::vector<std::string>& args : {std::vector<std::string>{"sim", "status"},
                                                 {"sim", "unplug"},
                                                 {"sim", "press", "profile", "2"}}) {
        const CliRun run = runCli(home(), args, env);
        EXPECT_EQ(run.exitCode, 3) << args[1];
        EXPECT_NE(run.err.find("quillmar --simulate"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(runtime() / "quillmar-sim.socket"));
    EXPECT_TRUE(std::filesystem::exists(runtime() / "RQ40P17C-TK7400QX.socket"));
}

#endif  // QUILLMAR_APP_PATH

// Serving keeps a keyboard that outlives each client run; the sim socket must have mode 0600.
TEST_F(SimControl, ServeHostsAKeyboardThatTheOtherCommandsDrive) {
    BackgroundProcess serve(home(), QUILLMAR_CLI_PATH,
                            {"--simulate=" + state().string(), "sim", "serve"}, environment());
    ASSERT_TRUE(serve.waitForOutput("until interrupted")) << serve.err();
    struct stat info {};
    ASSERT_EQ(::stat((runtime() / "quillmar-sim.socket").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_EQ(cli({"sim", "press", "profile", "1"}).exitCode, 0);
    EXPECT_EQ(stateActiveProfile(), 1);  // the keyboard keeps its memories in the state file
    const CliRun fault = cli({"sim", "fault", "skipReports=1,dropReplies=2,errorStatus=254"});
    EXPECT_EQ(fault.exitCode, 0) << fault.err;
    json status = statusOf();
    EXPECT_EQ(status["active_profile"], 1);
    EXPECT_EQ(status["connected"], true);
    EXPECT_EQ(status["model"], "320f:505b");
    // The fault list is reported exactly as given, and "none" clears it.
    EXPECT_EQ(status["faults"], "skipReports=1,dropReplies=2,errorStatus=254");
    EXPECT_EQ(cli({"sim", "fault", "none"}).exitCode, 0);
    EXPECT_EQ(statusOf()["faults"], "none");
    const CliRun text = cli({"sim", "status"});
    EXPECT_NE(text.out.find("Active profile: 1"), std::string::npos) << text.out;
    // This press makes the active profile 3.
    EXPECT_EQ(cli({"sim", "press", "no-profile"}).exitCode, 0);
    EXPECT_EQ(statusOf()["active_profile"], 3);
    // The brightness before this press is the default of 24 seen in the lighting record tests, so
    // one step down reports 23.
    const CliRun lighting = cli({"sim", "press", "lighting", "down", "--json"});
    EXPECT_EQ(lighting.exitCode, 0) << lighting.err;
    EXPECT_NE(json::parse(lighting.out)["result"].get<std::string>().find("brightness 23"),
              std::string::npos)
        << lighting.out;

    // One channel per user: a second host is turned away while the first runs.
    const CliRun second = cli({"--simulate", "sim", "serve"});
    // Only one host per user: the second serve exits 1 while the first is running.
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.err.find("another program already serves"), std::string::npos) << second.err;

    // SIGTERM ends serve cleanly and removes the socket, so a later status finds no program and
    // exits 3.
    EXPECT_EQ(serve.stop(SIGTERM), 0) << serve.err();
    EXPECT_FALSE(std::filesystem::exists(runtime() / "quillmar-sim.socket"));
    EXPECT_EQ(cli({"sim", "status"}).exitCode, 3);
}

// Arguments and the exit code; none of these reaches a program.
struct UsageCase {
    std::vector<std::string> args;
    int code;
    std::string message;
};

// Usage errors exit 2 and never reach a program. Exit 3 means no program serves the channel.
TEST_F(SimControl, UsageErrorsAndHelp) {
    const std::vector<UsageCase> cases{
        {{"sim"}, 2, "missing argument"},
        {{"sim", "frob"}, 2, "unknown command 'frob'"},
        {{"sim", "press", "profile", "3"}, 2, "press profile needs 0, 1 or 2"},
        {{"sim", "press", "the-any-key"}, 2, "unknown key 'the-any-key'"},
        {{"sim", "press", "lighting", "sideways"}, 2, "press lighting takes up or down"},
        {{"sim", "fault", "bogus=1"}, 2, "unknown fault 'bogus'"},
        {{"sim", "fault", "dropReplies=-1"}, 2, "bad value in fault 'dropReplies=-1'"},
        {{"sim", "plug", "--same-path"}, 2, "--same-path goes with replug only"},
        {{"sim", "unplug", "now"}, 2, "unexpected word 'now' after unplug"},
        {{"sim", "serve"}, 2, "sim serve needs --simulate"},
        {{"sim", "status"}, 3, "no program with a simulated keyboard is running"},
    };
    for (const UsageCase& c : cases) {
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.exitCode, c.code) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    const CliRun help = cli({"sim", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    // rfind from position 0 is a starts-with test. A --help after press prints the same text.
    EXPECT_EQ(help.out.rfind("usage: quillmar-cli [global options] sim COMMAND", 0), 0u)
        << help.out;
    EXPECT_EQ(cli({"sim", "press", "--help"}).out, help.out);
}

TEST_F(SimControl, ARuntimeFolderOthersCanWriteIsNotUsed) {
    ::chmod(runtime().c_str(), 0777);
    // With the folder mode at 0777 both commands refuse it, serve with exit 1 and status with exit
    // 3, and no socket is created.
    const CliRun serve = cli({"--simulate", "sim", "serve"});
    EXPECT_EQ(serve.exitCode, 1);
    EXPECT_NE(serve.err.find("is not private to you"), std::string::npos) << serve.err;
    const CliRun status = cli({"sim", "status"});
    EXPECT_EQ(status.exitCode, 3);
    EXPECT_NE(status.err.find("is not private to you"), std::string::npos) << status.err;
    EXPECT_FALSE(std::filesystem::exists(runtime() / "quillmar-sim.socket"));
}

}  // namespace
}  // namespace quillmar::test
