// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs the built quillmar-cli as a user would: a separate process with its own environment,
// standard output and standard error captured.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmar::test {

struct CliRun {
    int exitCode = -1;  // -1 when the process did not end normally
    std::string out;
    std::string err;
};

// A private folder for one test, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Runs quillmar-cli with the arguments. The environment is this process's (the sandboxed test
// environment: English locale, the source tree's data folder), with HOME and the XDG config,
// data, cache and state folders inside `home`, QUILLMAR_SYSFS_ROOT removed, and then `extraEnv`
// applied. A run that takes longer than two minutes is killed.
CliRun runCli(const std::filesystem::path& home, const std::vector<std::string>& args,
              const std::map<std::string, std::string>& extraEnv = {});

std::string readFile(const std::filesystem::path& path);

// A program left running while a test goes on (the desktop program, `sim serve`), with the
// environment runCli gives and its output in files of `home`. Killed when the object goes.
class BackgroundProcess {
public:
    BackgroundProcess(const std::filesystem::path& home, const std::string& program,
                      const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& extraEnv = {});
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    bool started() const { return pid_ > 0; }
    std::string out() const { return readFile(outFile_); }
    std::string err() const { return readFile(errFile_); }
    // Waits, at most `timeout`, until standard error holds `text` at or after offset `from`;
    // the offset just after it, or nothing.
    std::optional<std::size_t> waitForError(
        std::string_view text, std::size_t from = 0,
        std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;
    std::optional<std::size_t> waitForOutput(
        std::string_view text, std::size_t from = 0,
        std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;
    // Sends the signal (0: none) and waits, at most `timeout`, for the end; the exit code, or -1.
    int stop(int signal, std::chrono::milliseconds timeout = std::chrono::seconds(60));

private:
    pid_t pid_ = -1;
    std::filesystem::path outFile_;
    std::filesystem::path errFile_;
};

// The command reports of a trace file: the bytes of every line that starts with "> ".
std::vector<std::vector<unsigned char>> sentReports(const std::filesystem::path& traceFile);

}  // namespace quillmar::test
