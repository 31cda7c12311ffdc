// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Wall time of quillmar-cli's "backup" and "restore" against the simulated keyboard with 1 ms per
// report, compared with the latency floor: the command reports the run sends, times 1 ms. Each
// iteration is one whole command as the tool runs it: finding the keyboard, reading the default
// key table and the device information, then the backup or the restore.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>

#include "cli/cli_command.h"
#include "store/settings_image.h"

namespace {

using namespace quillmar;

constexpr auto kLatency = std::chrono::microseconds(1000);

// Counts the lines of the trace that are command reports ("> ..."), dropping the text.
class SentReportCounter : public std::streambuf {
public:
    long long reports() const { return reports_; }
    void reset() { reports_ = 0; }

protected:
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) {
            if (atLineStart_ && c == '>') {
                ++reports_;
            }
            atLineStart_ = c == '\n';
        }
        return c;
    }

private:
    long long reports_ = 0;
    bool atLineStart_ = true;
};

class NullBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

// A private folder for the files of the run, removed when the program ends.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillmar-cli-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!path_.empty()) {
            std::filesystem::remove_all(path_, ec);
        }
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::filesystem::path benchFolder() {
    static const BenchFolder folder;
    return folder.path();
}

// A profile file with `macros` macros of `actions` actions each, and a key assignment per profile.
std::filesystem::path configurationFile(int macros, int actions) {
    const std::filesystem::path file = benchFolder() / ("config-" + std::to_string(macros) + "x" +
                                                        std::to_string(actions) + ".fwc");
    ImageContent content = defaultImageContent();
    for (int m = 0; m < macros; ++m) {
        MacroBlock block;
        block.identifier = static_cast<std::uint16_t>(m + 1);
        block.name = u"Macro " + std::u16string(1, static_cast<char16_t>(u'A' + m % 26));
        for (int a = 0; a < actions; ++a) {
            block.actions.push_back(
                MacroAction{10, static_cast<KeyCode>(0x10 + a % 16),
                            static_cast<std::uint16_t>(a % 2 == 0 ? kMacroPress : kMacroRelease)});
        }
        content.macros.push_back(block);
    }
    for (std::size_t profile = 0; profile < 3; ++profile) {
        KeyFunctionRecord record;
        record.type = KeyFunctionType::SingleKey;
        record.value = 0x1E;
        content.setRecord(profile, 0x3A, record);
    }
    const std::vector<std::uint8_t> bytes = encodeProfileFile(content);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return file;
}

// Runs one command with the simulated keyboard and 1 ms per report; its output is dropped.
int runCommand(const CliCommand& command, std::vector<std::string> arguments,
               const std::optional<std::filesystem::path>& stateFile, SentReportCounter& counter) {
    std::ostream trace(&counter);
    CliOptions options;
    options.session.simulate = true;
    options.session.stateFile = stateFile;
    options.session.reportLatency = kLatency;
    options.session.traceStream = &trace;
    options.command = std::string(command.name);
    options.arguments = std::move(arguments);
    NullBuffer null;
    std::streambuf* out = std::cout.rdbuf(&null);
    std::streambuf* err = std::cerr.rdbuf(&null);
    const int code = command.run(options);
    std::cout.rdbuf(out);
    std::cerr.rdbuf(err);
    return code;
}

void reportFigures(benchmark::State& state, double seconds, long long reports) {
    const double iterations = static_cast<double>(state.iterations());
    const double perRun = static_cast<double>(reports) / iterations;
    const double floor = perRun * std::chrono::duration<double>(kLatency).count();
    state.counters["reports"] = perRun;
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["ratio_to_floor"] = seconds / iterations / floor;
}

void setUpEnvironment() {
    // Keep the user's own folders out of it: restore updates the program's cache file when it
    // exists, and the language choice is kept per user.
    ::setenv("XDG_DATA_HOME", (benchFolder() / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (benchFolder() / "config").c_str(), 1);
}

// Backup of a keyboard whose macro memory holds `macros` macros of `actions` actions.
void BM_Backup(benchmark::State& state) {
    setUpEnvironment();
    const int macros = static_cast<int>(state.range(0));
    const int actions = static_cast<int>(state.range(1));
    const std::filesystem::path keyboardState =
        benchFolder() / ("backup-" + std::to_string(macros) + ".state");
    std::filesystem::remove(keyboardState);
    SentReportCounter counter;
    if (runCommand(kRestoreCommand, {configurationFile(macros, actions).string()}, keyboardState,
                   counter) != kExitOk) {
        state.SkipWithError("setting up the keyboard failed");
        return;
    }
    counter.reset();
    const std::string target = (benchFolder() / "backup.fwc").string();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int code = runCommand(kBackupCommand, {target}, keyboardState, counter);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (code != kExitOk) {
            state.SkipWithError("backup failed");
            return;
        }
    }
    reportFigures(state, seconds, counter.reports());
}
BENCHMARK(BM_Backup)
    ->Args({0, 0})
    ->Args({20, 200})
    ->Args({30, 260})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Restore of a file with `macros` macros of `actions` actions into a factory keyboard (kept in
// memory, so no state file is written between reports).
void BM_Restore(benchmark::State& state) {
    setUpEnvironment();
    const std::filesystem::path file =
        configurationFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    SentReportCounter counter;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int code = runCommand(kRestoreCommand, {file.string()}, std::nullopt, counter);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (code != kExitOk) {
            state.SkipWithError("restore failed");
            return;
        }
    }
    reportFigures(state, seconds, counter.reports());
}
BENCHMARK(BM_Restore)
    ->Args({0, 0})
    ->Args({20, 200})
    ->Args({30, 260})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
