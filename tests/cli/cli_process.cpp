// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/cli/cli_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "config/language.h"
#include "tests/support/process_wait.h"

extern char** environ;

namespace quillmar::test {

// mkdtemp replaces the XXXXXX in place and creates the folder. On failure path_ stays empty, and
// the destructor then removes nothing.
TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quillmar-cli-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
    }
}

// The error_code overload is used so a failed removal is ignored instead of throwing from a
// destructor.
TempFolder::~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) {
        std::filesystem::remove_all(path_, ec);
    }
}

// A file that cannot be opened reads as an empty string. This lets waitForText poll a file the
// child has not created yet.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

// Each entry is split at its first '=', so values may themselves contain '='. Entries with no '='
// are skipped, and for a repeated name the last entry wins.
std::map<std::string, std::string> currentEnvironment() {
    std::map<std::string, std::string> env;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos) {
            env[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    return env;
}

}  // namespace

namespace {

struct Spawned {
    pid_t pid = -1;
    std::filesystem::path outFile;
    std::filesystem::path errFile;
};

Spawned spawnIn(const std::filesystem::path& home, const std::string& program,
                const std::vector<std::string>& args,
                const std::map<std::string, std::string>& extraEnv) {
    // The caller's QUILLMAR_SYSFS_ROOT is dropped, and HOME and the XDG folders point into home.
    // extraEnv is applied last, so a test can override any of these, including setting one to an
    // empty string.
    std::map<std::string, std::string> env = currentEnvironment();
    env.erase("QUILLMAR_SYSFS_ROOT");
    env["HOME"] = home.string();
    env["XDG_CONFIG_HOME"] = (home / "config").string();
    env["XDG_DATA_HOME"] = (home / "data").string();
    env["XDG_CACHE_HOME"] = (home / "cache").string();
    env["XDG_STATE_HOME"] = (home / "state").string();
    for (const auto& [name, value] : extraEnv) {
        env[name] = value;
    }
    std::vector<std::string> envText;
    for (const auto& [name, value] : env) {
        envText.push_back(name + "=" + value);
    }
    // envp and argv point into the strings of envText and argText, so those vectors must stay
    // alive and unchanged until posix_spawn has run.
    std::vector<char*> envp;
    for (std::string& entry : envText) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    std::vector<std::string> argText{program};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argText) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    // The counter never resets within the test process, so each spawn writes to new files; for
    // example the third spawn writes run3.out and run3.err.
    static int runNumber = 0;
    ++runNumber;
    Spawned spawned;
    spawned.outFile = home / ("run" + std::to_string(runNumber) + ".out");
    spawned.errFile = home / ("run" + std::to_string(runNumber) + ".err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, spawned.outFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, spawned.errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Standard input is /dev/null, so a child that reads input gets end of file at once instead of
    // waiting.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so program must be a path to the executable.
    const int result =
        ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (result == 0) {
        spawned.pid = pid;
    }
    return spawned;
}

// The whole file is read again every 10 ms until the deadline. The result is the offset just past
// the match, so a caller can pass it as from to wait for a later line. For example, in "ab ready"
// the text "ready" found from 0 gives 8. A from beyond the current size counts as not found yet.
std::optional<std::size_t> waitForText(const std::filesystem::path& file, std::string_view text,
                                       std::size_t from, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const std::string content = readFile(file);
        if (from <= content.size()) {
            if (const std::size_t at = content.find(text, from); at != std::string::npos) {
                return at + text.size();
            }
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

CliRun runCli(const std::filesystem::path& home, const std::vector<std::string>& args,
              const std::map<std::string, std::string>& extraEnv) {
    const Spawned spawned = spawnIn(home, QUILLMAR_CLI_PATH, args, extraEnv);
    CliRun run;
    if (spawned.pid < 0) {
        run.err = "posix_spawn failed";
        return run;
    }
    // A run that ends by a signal, or is still running after two minutes, gets exit code -1.
    const testing::ProcessEnd end = testing::waitForProcess(spawned.pid, std::chrono::minutes(2));
    run.exitCode = end.exited ? end.exitCode : -1;
    run.out = readFile(spawned.outFile);
    run.err = readFile(spawned.errFile);
    // The tool's language lookups: one that found no text shows as "#Error".
    for (const std::string* output : {&run.out, &run.err}) {
        if (output->find(kMissingText) != std::string::npos) {
            std::string command = "quillmar-cli";
            for (const std::string& arg : args) {
                command += " " + arg;
            }
            ADD_FAILURE() << command << " printed a text that was not found:\n" << *output;
        }
    }
    return run;
}

BackgroundProcess::BackgroundProcess(const std::filesystem::path& home, const std::string& program,
                                     const std::vector<std::string>& args,
                                     const std::map<std::string, std::string>& extraEnv) {
    const Spawned spawned = spawnIn(home, program, args, extraEnv);
    pid_ = spawned.pid;
    outFile_ = spawned.outFile;
    errFile_ = spawned.errFile;
}

// A process that was never stopped is killed when the object goes away.
BackgroundProcess::~BackgroundProcess() {
    if (pid_ > 0) {
        stop(SIGKILL);
    }
}

std::optional<std::size_t> BackgroundProcess::waitForError(
    std::string_view text, std::size_t from, std::chrono::milliseconds timeout) const {
    return waitForText(errFile_, text, from, timeout);
}

std::optional<std::size_t> BackgroundProcess::waitForOutput(
    std::string_view text, std::size_t from, std::chrono::milliseconds timeout) const {
    return waitForText(outFile_, text, from, timeout);
}

// With signal 0 this only waits. pid_ is cleared afterwards, so a later stop or the destructor
// never sends a signal to the old process id. The return value is -1 unless the process exited
// normally.
int BackgroundProcess::stop(int signal, std::chrono::milliseconds timeout) {
    if (pid_ <= 0) {
        return -1;
    }
    if (signal != 0) {
        ::kill(pid_, signal);
    }
    const testing::ProcessEnd end = testing::waitForProcess(pid_, timeout);
    pid_ = -1;
    return end.exited ? end.exitCode : -1;
}

// Only lines that start with "> " are read, as pairs of hex digits after that prefix. For example
// "> 0a1b" gives the bytes 0x0a and 0x1b. The loop condition skips a lone digit at the end of a
// line.
std::vector<std::vector<unsigned char>> sentReports(const std::filesystem::path& traceFile) {
    std::vector<std::vector<unsigned char>> reports;
    std::istringstream lines(readFile(traceFile));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("> ", 0) != 0) {
            continue;
        }
        std::vector<unsigned char> bytes;
        for (std::size_t i = 2; i + 1 < line.size(); i += 2) {
            bytes.push_back(static_cast<unsigned char>(std::stoi(line.substr(i, 2), nullptr, 16)));
        }
        reports.push_back(std::move(bytes));
    }
    return reports;
}

}  // namespace quillmar::test
