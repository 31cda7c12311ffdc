// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The environment every test runs in (tests/support), seen from inside (this process runs in it)
// and from outside (quillmar-test-env and a test binary started as child processes with the
// settings of a user's desktop session).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "config/language.h"
#include "config/program_folder.h"
#include "config/system_language.h"
#include "config/xdg_dirs.h"
#include "tests/support/missing_texts.h"
#include "tests/support/process_wait.h"
#include "tests/support/test_sandbox.h"
#include "tests/support/unprivileged.h"

namespace quillmar::testing {
namespace {

using namespace std::chrono_literals;

// Gives "<unset>" for a missing variable, the same marker the launcher script prints and that
// run() takes as "remove", so values compare as plain strings.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "<unset>";
}

// A purely lexical test with no symlinks resolved: the path must be strictly deeper than the
// folder, and the '/' check keeps "/tmp/ab" from counting as inside "/tmp/a", while "/tmp/a/b" is.
bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const std::string p = path.lexically_normal().string();
    const std::string f = folder.lexically_normal().string();
    return p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == '/';
}

struct ChildRun {
    ProcessEnd end;
    std::string output;  // standard output and standard error
};

// Runs `args` with this process's environment changed by `extra` ("<unset>" removes a
// variable), for a minute at most.
ChildRun run(const std::vector<std::string>& args,
             const std::map<std::string, std::string>& extra = {}) {
    ChildRun result;
    // Each run gets a fresh folder from mkdtemp for the child's output, removed again before
    // returning, so runs never share or leave behind files.
    std::string pattern = (std::filesystem::temp_directory_path() / "quillmar-run-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        result.output = "no temporary folder";
        return result;
    }
    const std::filesystem::path outFile = std::filesystem::path(pattern) / "output";
    // Only the forked child changes its environment and file descriptors, so this test process
    // keeps its own settings for the tests that follow.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Standard output and standard error both go to the one file, so messages stay in the
        // order they were written and are read back together.
        const int fd = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        for (const auto& [name, value] : extra) {
            if (value == "<unset>") {
                ::unsetenv(name.c_str());
            } else {
                ::setenv(name.c_str(), value.c_str(), 1);
            }
        }
        std::vector<char*> argv;
        for (const std::string& arg : args) {
            // execv takes non-const pointers; the strings in args outlive the exec, and the null
            // entry ends the list as execv requires.
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (pid > 0) {
        // A failed fork skips the wait, and the output file, never created, then reads back as
        // empty.
        result.end = waitForProcess(pid, 1min);
    }
    std::ifstream in(outFile);
    std::ostringstream text;
    text << in.rdbuf();
    result.output = text.str();
    removeTree(pattern);
    return result;
}

// The value printed on a line "NAME=value" of `output`.
std::string printed(const std::string& output, const std::string& name) {
    // Takes the first line that starts with "NAME=", since rfind at position 0 is a prefix test;
    // "<not printed>" is kept distinct from "<unset>" so a missing line isn't mistaken for an
    // unset variable.
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(name + "=", 0) == 0) {
            return line.substr(name.size() + 1);
        }
    }
    return "<not printed>";
}

ChildRun inLauncher(const std::vector<std::string>& options, const std::string& script,
                    const std::map<std::string, std::string>& extra = {}) {
    // Everything before "--" goes to the launcher as its own options, and everything after is the
    // command it runs.
    std::vector<std::string> args{QUILLMAR_TEST_ENV_PATH};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"--", "/bin/sh", "-c", script});
    return run(args, extra);
}

// What a user's desktop session may have set.
const std::map<std::string, std::string> kSessionSettings{
    {"HOME", "/home/someone"},
    {"XDG_CONFIG_HOME", "/home/someone/.config"},
    {"XDG_RUNTIME_DIR", "/run/user/1000"},
    {"LANG", "de_DE.UTF-8"},
    {"LC_ALL", "zh_CN.UTF-8"},
    {"LC_MESSAGES", "de_DE.UTF-8"},
    {"LANGUAGE", "de"},
    {"QT_QPA_PLATFORM", "xcb"},
    {"QT_SCALE_FACTOR", "2"},
    {"DISPLAY", ":5"},
    {"WAYLAND_DISPLAY", "wayland-0"},
    {"QUILLMAR_DATA_DIR", "/usr/share/quillmar"},
    {"QUILLMAR_SYSFS_ROOT", "/somewhere"},
};

// Prints NAME=value for each variable, with ${v-<unset>} giving "<unset>" only for an unset
// variable (an empty one prints empty), then the number of files under HOME and the octal mode of
// the runtime folder.
constexpr const char* kPrintEnvironment =
    "for v in HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_RUNTIME_DIR "
    "LANG LC_ALL LC_MESSAGES LANGUAGE QT_QPA_PLATFORM QT_SCALE_FACTOR DISPLAY WAYLAND_DISPLAY "
    "QUILLMAR_DATA_DIR QUILLMAR_SOURCE_DIR QUILLMAR_SYSFS_ROOT; do "
    "eval \"echo $v=\\${$v-<unset>}\"; done; "
    "echo HOME_CONTENT=$(cd \"$HOME\" && find . -type f | wc -l); "
    "echo RUNTIME_MODE=$(stat -c %a \"$XDG_RUNTIME_DIR\")";

TEST(TestEnvironment, HomeAndEveryXdgFolderAreInOneFreshPrivateFolder) {
    const std::filesystem::path home = environment("HOME");
    // The parent of HOME is the per-run root: the four XDG folders lie inside HOME, the runtime
    // folder beside it, and all of them under that one root.
    const std::filesystem::path root = home.parent_path();
    EXPECT_EQ(root.filename().string().rfind("quillmar-test-", 0), 0u) << root;
    // Compared only when the password database knows this user; a null entry skips the check
    // rather than failing it.
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
        EXPECT_NE(home, std::filesystem::path(user->pw_dir));
    }
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        EXPECT_TRUE(isInside(environment(name), home)) << name << "=" << environment(name);
        EXPECT_TRUE(std::filesystem::is_directory(environment(name))) << name;
    }
    EXPECT_TRUE(isInside(environment("XDG_RUNTIME_DIR"), root));
    struct stat info {};
    ASSERT_EQ(::stat(environment("XDG_RUNTIME_DIR").c_str(), &info), 0);
    // The runtime folder must be mode 0700 and owned by this user, which is what XDG requires of
    // it.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::getuid());
    // The program's own look-up of the folders finds the same.
    EXPECT_EQ(xdgConfigHome(), std::filesystem::path(environment("XDG_CONFIG_HOME")));
    EXPECT_EQ(xdgDataHome(), std::filesystem::path(environment("XDG_DATA_HOME")));
    EXPECT_EQ(xdgRuntimeDir(), std::filesystem::path(environment("XDG_RUNTIME_DIR")));
}

TEST(TestEnvironment, TheLocaleIsEnglishToTheProgram) {
    EXPECT_EQ(environment("LC_ALL"), "C.UTF-8");
    EXPECT_EQ(environment("LANG"), "C.UTF-8");
    EXPECT_EQ(environment("LANGUAGE"), "<unset>");
    // Both the system language and the program's chosen language resolve to English under C.UTF-8
    // with LANGUAGE unset.
    EXPECT_EQ(systemDefaultLanguageId(), kLanguageEnglish);
    EXPECT_EQ(languageId(), kLanguageEnglish);
}

TEST(TestEnvironment, WindowsAreOffscreenAndNoSessionIsReachable) {
    EXPECT_EQ(environment("QT_QPA_PLATFORM"), "offscreen");
    EXPECT_EQ(environment("DISPLAY"), "<unset>");
    EXPECT_EQ(environment("WAYLAND_DISPLAY"), "<unset>");
    const std::string bus = environment("DBUS_SESSION_BUS_ADDRESS");
    // A session bus is still set, but its socket must lie in the private runtime folder;
    // substr(10) drops the "unix:path=" prefix.
    ASSERT_EQ(bus.rfind("unix:path=", 0), 0u) << bus;
    EXPECT_TRUE(isInside(bus.substr(10), environment("XDG_RUNTIME_DIR"))) << bus;
}

TEST(TestEnvironment, TheProgramsTextsAreTheSourceTreesEnglishTexts) {
    const std::filesystem::path source = environment("QUILLMAR_SOURCE_DIR");
    EXPECT_TRUE(std::filesystem::exists(source / "data" / "Lang0409.ini")) << source;
    EXPECT_EQ(std::filesystem::path(environment("QUILLMAR_DATA_DIR")), source / "data");
    // Program data, the data folder variable and the program's own folder look-up all point at the
    // source tree's data folder.
    EXPECT_EQ(programFolder(), source / "data");
    EXPECT_EQ(text("KEYBOARD_TRAY_DESC"), "Tarnel TK7400QX keyboard");
    EXPECT_EQ(modeText("1"), "Wave");
}

TEST(TestEnvLauncher, ReplacesTheSettingsOfTheUsersSession) {
    // Started with the session settings so that every value printed shows what the launcher did to
    // them, not what this test process already had.
    const ChildRun result = inLauncher({}, kPrintEnvironment, kSessionSettings);
    ASSERT_TRUE(result.end.exited) << result.output;
    EXPECT_EQ(result.end.exitCode, 0) << result.output;
    const std::filesystem::path home = printed(result.output, "HOME");
    EXPECT_EQ(home.parent_path().filename().string().rfind("quillmar-test-", 0), 0u) << home;
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        EXPECT_TRUE(isInside(printed(result.output, name), home)) << result.output;
    }
    EXPECT_TRUE(isInside(printed(result.output, "XDG_RUNTIME_DIR"), home.parent_path()));
    EXPECT_EQ(printed(result.output, "RUNTIME_MODE"), "700");
    // Zero files: HOME is fresh for each command and starts empty.
    EXPECT_EQ(printed(result.output, "HOME_CONTENT"), "0");
    EXPECT_EQ(printed(result.output, "LANG"), "C.UTF-8");
    EXPECT_EQ(printed(result.output, "LC_ALL"), "C.UTF-8");
    for (const char* name : {"LC_MESSAGES", "LANGUAGE", "QT_SCALE_FACTOR", "DISPLAY",
                             "WAYLAND_DISPLAY", "QUILLMAR_SYSFS_ROOT"}) {
        EXPECT_EQ(printed(result.output, name), "<unset>") << name;
    }
    EXPECT_EQ(printed(result.output, "QT_QPA_PLATFORM"), "offscreen");
    // The data and source folder settings are passed through unchanged from this process.
    EXPECT_EQ(printed(result.output, "QUILLMAR_DATA_DIR"), environment("QUILLMAR_DATA_DIR"));
    EXPECT_EQ(printed(result.output, "QUILLMAR_SOURCE_DIR"), environment("QUILLMAR_SOURCE_DIR"));
    // Gone with everything in it once the command has ended.
    EXPECT_FALSE(std::filesystem::exists(home.parent_path())) << home;
}

TEST(TestEnvLauncher, PassesOnlyOnTheExactExitCode) {
    struct Case {
        std::vector<std::string> options;
        std::string script;
        int launcherCode;
        std::string says;
    };
    // The launcher exits 0 only when the command's code equals the expected one (0 unless
    // --exit-code is given), 1 on any other code or on a signal, and 77 when --skip-code names the
    // code the command ended with.
    const Case cases[] = {
        {{}, "exit 0", 0, "ended with exit code 0 as expected"},
        {{}, "exit 2", 1, "FAILED: /bin/sh ended with exit code 2, expected 0"},
        {{"--exit-code", "3"}, "exit 3", 0, "ended with exit code 3 as expected"},
        {{"--exit-code", "3"}, "exit 1", 1, "FAILED: /bin/sh ended with exit code 1, expected 3"},
        {{"--exit-code", "2"}, "exit 3", 1, "FAILED: /bin/sh ended with exit code 3, expected 2"},
        {{"--exit-code", "1"}, "kill -9 $$", 1, "FAILED: /bin/sh ended by signal 9"},
        {{"--skip-code", "77"}, "exit 77", 77, "/bin/sh skipped its test (exit code 77)"},
        {{"--skip-code", "77"}, "exit 76", 1, "FAILED: /bin/sh ended with exit code 76"},
    };
    for (const Case& c : cases) {
        const ChildRun result = inLauncher(c.options, c.script);
        ASSERT_TRUE(result.end.exited) << c.script;
        EXPECT_EQ(result.end.exitCode, c.launcherCode) << c.script << "\n" << result.output;
        EXPECT_NE(result.output.find(c.says), std::string::npos) << c.script << "\n"
                                                                 << result.output;
    }
}

TEST(TestEnvLauncher, KillsACommandThatOutlivesItsTimeout) {
    // A timeout of 0 s has passed as soon as the command runs.
    const ChildRun result = inLauncher({"--timeout", "0"}, "sleep 60");
    ASSERT_TRUE(result.end.exited) << result.output;
    EXPECT_EQ(result.end.exitCode, 1);
    EXPECT_NE(result.output.find("FAILED: /bin/sh still ran after 0 s and was killed"),
              std::string::npos)
        << result.output;
}

TEST(TestEnvLauncher, EndsWhatTheCommandLeftRunning) {
    // The background sleep outlives the shell, and $! reports its process id so the check below
    // can see whether the launcher ended it.
    const ChildRun result = inLauncher({}, "sleep 60 & echo HELPER=$!");
    ASSERT_TRUE(result.end.exited) << result.output;
    EXPECT_EQ(result.end.exitCode, 0) << result.output;
    const std::string helper = printed(result.output, "HELPER");
    ASSERT_NE(helper, "<not printed>") << result.output;
    // Ended and reaped by the launcher before it returned.
    EXPECT_NE(::kill(std::stoi(helper), 0), 0) << "process " << helper << " still runs";
}

TEST(TestEnvLauncher, RemovesWhatATestLeftReadOnly) {
    // As an ordinary user, since root may remove anything.
    const UnprivilegedRun removed = runUnprivileged([] {
        const ChildRun result = inLauncher({},
                                           "mkdir \"$HOME/ro\" && touch \"$HOME/ro/file\" && "
                                           "chmod 500 \"$HOME/ro\" && echo HOME=$HOME");
        const std::filesystem::path home = printed(result.output, "HOME");
        return result.end.exited && result.end.exitCode == 0 && home.is_absolute() &&
               !std::filesystem::exists(home.parent_path());
    });
    ASSERT_TRUE(removed.finished) << removed.problem;
    EXPECT_TRUE(removed.result);
}

TEST(MissingTextCheck, FailsTheTestThatReadsAMissingText) {
    // Runs the example binary directly, with the session settings, to show that a lookup that read
    // "#Error" fails the test and that the report names the file, section and key.
    const ChildRun result = run({QUILLMAR_MISSING_TEXT_EXAMPLE_PATH}, kSessionSettings);
    ASSERT_TRUE(result.end.exited) << result.output;
    EXPECT_EQ(result.end.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("language lookups found no text and read \"#Error\":\n"
                                 "  Lang0409.ini [TEXT] NO_SUCH_KEY_ANYWHERE"),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("[  FAILED  ] MissingTextExample.LooksUpAKeyNoFileHas"),
              std::string::npos)
        << result.output;
}

TEST(MissingTextCheck, TakingTheRecordLeavesNothingBehind) {
    EXPECT_EQ(text("NOT_IN_ANY_FILE"), "#Error");
    EXPECT_EQ(lightText("NOT_IN_ANY_FILE_EITHER"), "#Error");
    // Records come in lookup order with their file and section, and taking them clears the list,
    // as the second, empty call shows.
    EXPECT_EQ(takeMissingTexts(),
              (std::vector<std::string>{"Lang0409.ini [TEXT] NOT_IN_ANY_FILE",
                                        "Lang0409.ini [LIGHT] NOT_IN_ANY_FILE_EITHER"}));
    EXPECT_TRUE(takeMissingTexts().empty());
}

TEST(ProcessWait, ReportsTheExitCodeTheSignalAndTheBound) {
    const pid_t exits = ::fork();
    // The first child exits with 7, the second kills itself, and the third waits forever under a 0
    // ms bound.
    if (exits == 0) {
        ::_exit(7);
    }
    const ProcessEnd exited = waitForProcess(exits, 1min);
    EXPECT_TRUE(exited.exited);
    EXPECT_EQ(exited.exitCode, 7);
    EXPECT_FALSE(exited.timedOut);

    const pid_t aborts = ::fork();
    if (aborts == 0) {
        ::raise(SIGKILL);
        ::_exit(0);
    }
    const ProcessEnd killed = waitForProcess(aborts, 1min);
    EXPECT_FALSE(killed.exited);
    EXPECT_EQ(killed.signal, SIGKILL);

    const pid_t waits = ::fork();
    if (waits == 0) {
        ::pause();
        ::_exit(0);
    }
    const ProcessEnd late = waitForProcess(waits, 0ms);
    // On timeout the wait kills the child with SIGKILL and reaps it, so a later waitpid finds no
    // such child (ECHILD).
    EXPECT_TRUE(late.timedOut);
    EXPECT_EQ(late.signal, SIGKILL);
    int status = 0;
    EXPECT_EQ(::waitpid(waits, &status, WNOHANG), -1) << "the child was reaped";
    EXPECT_EQ(errno, ECHILD);
}

TEST(Unprivileged, TheChildIsNeverRootAndPermissionsHold) {
    const UnprivilegedRun who = runUnprivileged([] { return ::geteuid() != 0 && ::getuid() != 0; });
    ASSERT_TRUE(who.finished) << who.problem;
    EXPECT_TRUE(who.result);

    // A read-only file of the child's own: writing is refused, as it is for any user.
    std::string pattern = (std::filesystem::temp_directory_path() / "quillmar-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    // The file and folder are handed to the unprivileged user, so the check covers permissions of
    // the child's own file, not another user's.
    std::ofstream(folder / "file") << "x";
    ASSERT_EQ(::chmod((folder / "file").c_str(), 0444), 0);
    ASSERT_TRUE(handToUnprivilegedUser(folder));
    const UnprivilegedRun write = runUnprivileged([&] {
        return ::access((folder / "file").c_str(), W_OK) != 0 &&
               ::access((folder / "file").c_str(), R_OK) == 0;
    });
    // Removed before the assertions, which return early on failure and would otherwise leave the
    // folder behind.
    removeTree(folder);
    ASSERT_TRUE(write.finished) << write.problem;
    EXPECT_TRUE(write.result);

    // A false result still counts as finished: finished tells whether the child ran to the end,
    // result what it returned.
    const UnprivilegedRun no = runUnprivileged([] { return false; });
    ASSERT_TRUE(no.finished);
    EXPECT_FALSE(no.result);

    const UnprivilegedRun crash = runUnprivileged([]() -> bool {
        ::raise(SIGKILL);
        return true;
    });
    // A child killed by a signal doesn't finish, and the problem text names the signal.
    EXPECT_FALSE(crash.finished);
    EXPECT_NE(crash.problem.find("signal 9"), std::string::npos) << crash.problem;
}

}  // namespace
}  // namespace quillmar::testing
