// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// quillmar-cli app-profiles run as a process: what each action does to the application profiles
// file, what list prints, and the errors, which leave the file as it was.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "config/application_profiles.h"
#include "tests/cli/cli_process.h"

namespace quillmar::test {
namespace {

// Writes the bytes exactly as given, creating missing folders first, so tests can compare the file
// byte for byte with readFile afterwards.
void writeText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Each test gets a temporary home folder of its own, which is removed with the fixture.
class AppProfilesCli : public ::testing::Test {
protected:
    // runCli puts XDG_CONFIG_HOME at <home>/config.
    std::filesystem::path rulesFile() const {
        return home_ / "config" / "quillmar" / "application-profiles.ini";
    }
    // args is taken by value so the action name can be put in front without touching the caller's
    // vector. For a global option that must come before the action, call runCli directly.
    CliRun cli(std::vector<std::string> args,
               const std::map<std::string, std::string>& extraEnv = {}) {
        args.insert(args.begin(), "app-profiles");
        return runCli(home_.path(), args, extraEnv);
    }
    // Reads the file through the same loader the program uses, so steps are compared as parsed
    // profiles rather than as text.
    std::optional<ApplicationProfiles> saved() const {
        return loadApplicationProfiles(rulesFile());
    }
    const std::filesystem::path& home() const { return home_.path(); }

private:
    TempFolder home_;
};

TEST_F(AppProfilesCli, EachActionChangesTheFileAndSaysWhat) {
    // Written by hand: a file that does not change is not rewritten and keeps its comment.
    const std::string byHand = "; mine\n[rules]\nxclock = 2\n";
    // The first set asks for the value the file already has, so nothing is written. The
    // byte-for-byte check shows the hand-written comment survives.
    writeText(rulesFile(), byHand);
    const CliRun same = cli({"set", "xclock", "2"});
    EXPECT_EQ(same.exitCode, 0) << same.err;
    EXPECT_EQ(same.out, "xclock: profile 2 (unchanged)\n");
    EXPECT_EQ(readFile(rulesFile()), byHand);

    struct Step {
        std::vector<std::string> args;
        std::string said;
        ApplicationProfiles after;
    };
    // The steps run in order on one file, each starting from the state the one before left behind.
    // The expected value lists the follow flag, the default and the rules in the order they were
    // added. XCLOCK updates the existing xclock rule, and removing steam_app_570 reports the
    // stored spelling Steam_App_570, so names match without regard to letter case.
    const Step steps[] = {
        {{"set", "xclock", "1"}, "xclock: profile 1\n", {true, {}, {{"xclock", 1}}}},
        {{"set", "XCLOCK", "0"}, "xclock: profile 0\n", {true, {}, {{"xclock", 0}}}},
        {{"set", "Steam_App_570", "2"},
         "Steam_App_570: profile 2\n",
         {true, {}, {{"xclock", 0}, {"Steam_App_570", 2}}}},
        {{"default", "0"},
         "default: profile 0\n",
         {true, 0, {{"xclock", 0}, {"Steam_App_570", 2}}}},
        {{"default", "none"}, "default: none\n", {true, {}, {{"xclock", 0}, {"Steam_App_570", 2}}}},
        {{"off"},
         "following the focused application: off\n",
         {false, {}, {{"xclock", 0}, {"Steam_App_570", 2}}}},
        {{"on"},
         "following the focused application: on\n",
         {true, {}, {{"xclock", 0}, {"Steam_App_570", 2}}}},
        {{"remove", "steam_app_570"}, "Steam_App_570: rule removed\n", {true, {}, {{"xclock", 0}}}},
    };
    // Checks the exit code, the printed line and the saved profiles after every step, so a wrong
    // state shows at the step that caused it.
    for (const Step& step : steps) {
        const CliRun run = cli(step.args);
        EXPECT_EQ(run.exitCode, 0) << step.args[0] << "\n" << run.err;
        EXPECT_EQ(run.out, step.said);
        EXPECT_EQ(saved(), step.after) << step.args[0] << "\n" << readFile(rulesFile());
    }
}

TEST_F(AppProfilesCli, ListPrintsTheFileAsTextAndJson) {
    // A missing file reads as the defaults, and listing it does not make it.
    const CliRun empty = cli({"list"});
    EXPECT_EQ(empty.exitCode, 0) << empty.err;
    EXPECT_EQ(empty.out, "Application profiles in " + rulesFile().string() +
                             "\nFollowing the focused application: on\nDefault: none\nRules: "
                             "none\n");
    EXPECT_FALSE(std::filesystem::exists(rulesFile()));

    // The rules come out in file order, xclock before firefox, not sorted.
    writeText(rulesFile(), "[follow]\non = no\ndefault = 1\n[rules]\nxclock = 2\nfirefox = 0\n");
    const CliRun text = cli({"list"});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out, "Application profiles in " + rulesFile().string() +
                            "\nFollowing the focused application: off\nDefault: profile 1\n"
                            "Rules:\n  xclock: profile 2\n  firefox: profile 0\n");

    const nlohmann::json expected{{"following", false},
                                  {"default", 1},
                                  {"rules",
                                   {{{"application", "xclock"}, {"profile", 2}},
                                    {{"application", "firefox"}, {"profile", 0}}}},
                                  {"file", rulesFile().string()}};
    // --json after the command or as a global option; an edit prints the file as it is now.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"app-profiles", "list", "--json"}, {"--json", "app-profiles", "list"}}) {
        // runCli is used directly because in the second form --json comes before app-profiles,
        // which cli would put first.
        const CliRun run = runCli(home(), args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // With exceptions off, output that is not JSON parses to a discarded value. The comparison
        // then fails instead of throwing.
        EXPECT_EQ(nlohmann::json::parse(run.out, nullptr, false), expected) << run.out;
    }
    // After an edit with --json, the output is the whole file as it now stands: the same as the
    // list above with default null.
    const CliRun edit = cli({"default", "none", "--json"});
    EXPECT_EQ(edit.exitCode, 0) << edit.err;
    nlohmann::json after = expected;
    after["default"] = nullptr;
    EXPECT_EQ(nlohmann::json::parse(edit.out, nullptr, false), after) << edit.out;
}

// Usage errors end with code 2 and a missing rule with code 1. The error text must start with the
// tool prefix, since rfind at position 0 returning 0 is a prefix test. Nothing goes to standard
// output, and the file keeps its exact bytes.
TEST_F(AppProfilesCli, RefusedActionsLeaveTheFileAsItWas) {
    const std::string before = "[rules]\nxclock = 2\n";
    writeText(rulesFile(), before);
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string says;
    };
    const Case cases[] = {
        {{"set", "xclock", "3"}, 2, "the profile is 0, 1 or 2"},
        {{"set", "xclock", "two"}, 2, "the profile is 0, 1 or 2"},
        {{"set", "a=b", "1"}, 2, "'a=b' cannot name an application"},
        {{"set", " xclock", "1"}, 2, "' xclock' cannot name an application"},
        {{"set", "", "1"}, 2, "'' cannot name an application"},
        {{"set", "[rules]", "1"}, 2, "'[rules]' cannot name an application"},
        {{"set", "xclock"}, 2, "set takes APPLICATION and PROFILE"},
        {{"default", "3"}, 2, "the default is 0, 1, 2 or none"},
        {{"remove"}, 2, "remove takes APPLICATION"},
        {{"list", "all"}, 2, "list takes no arguments"},
        {{"off", "now"}, 2, "off takes no arguments"},
        {{"frobnicate"}, 2, "unknown action 'frobnicate'"},
        {{}, 2, "missing argument"},
        {{"set", "xclock", "1", "--bogus"}, 2, "unknown option '--bogus'"},
        {{"remove", "xterm"}, 1, "there is no rule for xterm"},
    };
    for (const Case& c : cases) {
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.exitCode, c.code) << c.says << "\n" << run.err;
        EXPECT_EQ(run.err.rfind("quillmar-cli app-profiles: " + c.says, 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(readFile(rulesFile()), before) << c.says;
    }
}

TEST_F(AppProfilesCli, ADamagedFileIsNamedWithItsLineAndNeverWritten) {
    const std::string damaged = "[follow]\non = maybe\n[rules]\nxclock = 2\n";
    writeText(rulesFile(), damaged);
    const std::string named = rulesFile().string() + ": line 2: on is \"yes\" or \"no\"";
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"list"}, {"set", "xterm", "1"}, {"remove", "xclock"}, {"default", "0"}, {"on"}}) {
        const CliRun run = cli(args);
        EXPECT_EQ(run.exitCode, 1) << args[0];
        EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
        EXPECT_EQ(readFile(rulesFile()), damaged) << args[0];
    }
}

TEST_F(AppProfilesCli, AFileThatCannotBeWrittenIsNamed) {
    // A plain file where the folder should be: no one, root included, can write below it.
    writeText(home() / "blocked" / "quillmar", "not a folder");
    // The extra environment overrides the XDG_CONFIG_HOME that runCli sets, pointing the tool at
    // the blocked folder.
    const CliRun run =
        cli({"set", "xclock", "2"}, {{"XDG_CONFIG_HOME", (home() / "blocked").string()}});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "quillmar-cli app-profiles: " +
                           (home() / "blocked" / "quillmar" / "application-profiles.ini").string() +
                           " could not be written; it is unchanged\n");
}

// runCli sets XDG_CONFIG_HOME to home/config, and each case overrides it, the empty string
// included. The file is removed after each case so the next one starts with none, and the last
// check shows home/config was never used.
TEST_F(AppProfilesCli, XdgConfigHomeDecidesTheFile) {
    // An empty or relative XDG_CONFIG_HOME is ignored: ~/.config.
    const std::pair<std::string, std::filesystem::path> cases[] = {
        {(home() / "elsewhere").string(), home() / "elsewhere"},
        {"", home() / ".config"},
        {"relative/folder", home() / ".config"},
    };
    for (const auto& [variable, folder] : cases) {
        const std::filesystem::path file = folder / "quillmar" / "application-profiles.ini";
        const CliRun run = cli({"set", "xclock", "1"}, {{"XDG_CONFIG_HOME", variable}});
        EXPECT_EQ(run.exitCode, 0) << variable << "\n" << run.err;
        EXPECT_EQ(loadApplicationProfiles(file), (ApplicationProfiles{true, {}, {{"xclock", 1}}}))
            << variable;
        // list --json reports the path it used, which must be the same file that set wrote.
        const CliRun list = cli({"list", "--json"}, {{"XDG_CONFIG_HOME", variable}});
        EXPECT_EQ(nlohmann::json::parse(list.out, nullptr, false)["file"], file.string());
        std::filesystem::remove(file);
    }
    EXPECT_FALSE(std::filesystem::exists(rulesFile()));
}

TEST_F(AppProfilesCli, NoKeyboardIsNeededWhateverTheGlobalOptions) {
    // No keyboard on this machine, and no desktop program on a bus.
    std::filesystem::create_directories(home() / "empty-sysfs");
    const std::map<std::string, std::string> noKeyboard{
        {"QUILLMAR_SYSFS_ROOT", (home() / "empty-sysfs").string()},
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (home() / "no-bus").string()}};
    int profile = 0;
    // The profile cycles 0, 1, 2, 0, 1, 2 over the six runs, so each set really changes the rule
    // and prints without "(unchanged)".
    for (const std::vector<std::string>& global : std::vector<std::vector<std::string>>{
             {},
             {"--simulate"},
             {"--simulate=" + (home() / "kb.state").string(), "--model", "0c45:7903"},
             {"--direct"},
             {"--trace", (home() / "trace.txt").string()},
             {"--lang", "zh"}}) {
        std::vector<std::string> args = global;
        args.insert(args.end(), {"app-profiles", "set", "xclock", std::to_string(profile)});
        const CliRun run = runCli(home(), args, noKeyboard);
        EXPECT_EQ(run.exitCode, 0) << args[0] << "\n" << run.err;
        EXPECT_EQ(run.out, "xclock: profile " + std::to_string(profile) + "\n");
        profile = (profile + 1) % 3;
    }
    // Neither the trace file nor the simulated keyboard state is created, which shows app-profiles
    // never touches the keyboard even when these options are given.
    EXPECT_FALSE(std::filesystem::exists(home() / "trace.txt"));
    EXPECT_FALSE(std::filesystem::exists(home() / "kb.state"));
}

}  // namespace
}  // namespace quillmar::test
