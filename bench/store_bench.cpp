// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Saving and loading the largest profile file, decoding crafted files whose side texts would cost
// out of all proportion, and reading and writing the whole configuration against the simulated
// keyboard with 1 ms bus frames, as a ratio to the latency floor.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "bench/no_prompter.h"
#include "config/file_io.h"
#include "device/direct_keyboard_access.h"
#include "device/hid_device.h"
#include "macros/macro_area.h"
#include "sim/simulated_keyboard.h"
#include "store/profile_file_reader.h"
#include "store/profile_store.h"

namespace {

using namespace quillmar;

// A private home for the cache file and the language choice, made once per run.
const std::filesystem::path& benchHome() {
    static const std::filesystem::path home = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillmar-bench-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        std::filesystem::path folder = made != nullptr ? made : "/tmp";
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        return folder;
    }();
    return home;
}

MacroList largestMacroList(std::size_t actions) {
    MacroList list;
    for (std::uint16_t id = 1; id <= 100; ++id) {
        MacroBlock block;
        block.identifier = id;
        block.name = u"macro " + std::u16string(1, static_cast<char16_t>(u'0' + id % 10));
        for (std::size_t i = 0; i < actions; ++i) {
            block.actions.push_back({10, 0x1E, static_cast<std::uint16_t>(i % 2)});
        }
        list.push_back(std::move(block));
    }
    return list;
}

void BM_SaveLargestProfileFile(benchmark::State& state) {
    const auto path = benchHome() / "largest.fwc";
    SettingsImage settings;
    settings.content().macros = largestMacroList(4000);
    for (auto _ : state) {
        if (!settings.saveImageFile(path)) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_SaveLargestProfileFile)->Unit(benchmark::kMillisecond);

void BM_LoadLargestProfileFile(benchmark::State& state) {
    const auto path = benchHome() / "largest-load.fwc";
    SettingsImage settings;
    settings.content().macros = largestMacroList(4000);
    settings.saveImageFile(path);
    for (auto _ : state) {
        if (!settings.loadImageFile(path)) {
            state.SkipWithError("load failed");
            break;
        }
    }
}
BENCHMARK(BM_LoadLargestProfileFile)->Unit(benchmark::kMillisecond);

// Crafted files whose side texts cost out of all proportion when each record's text is scanned
// and copied on its own: all 2048 records point into a text area of `areaBytes`.
enum class Crafted { SharedText, Unterminated };

std::vector<std::uint8_t> craftedFile(Crafted kind, std::size_t areaBytes) {
    ImageContent content = defaultImageContent();
    for (std::size_t i = 0; i < kKeyFunctionRecordCount; ++i) {
        KeyFunctionRecord record;
        record.type = i % 2 == 0 ? KeyFunctionType::TextBlock : KeyFunctionType::LaunchProgram;
        // Shared: every record at offset 0. Unterminated: spread over the first half.
        record.value =
            kind == Crafted::SharedText
                ? 0
                : static_cast<std::int32_t>((areaBytes / 2 / kKeyFunctionRecordCount) * i) & ~1;
        content.setRecord(i / kKeyFunctionRecordsPerBlock, i % kKeyFunctionRecordsPerBlock, record);
    }
    writeImageHeader(content.image, 0, static_cast<std::uint32_t>(areaBytes), 0);
    // "xx" is one character, never a terminator.
    std::vector<std::uint8_t> file(kImageSize + areaBytes, 'x');
    std::copy(content.image.begin(), content.image.end(), file.begin());
    if (kind == Crafted::SharedText) {
        file[file.size() - 2] = 0;
        file[file.size() - 1] = 0;
    }
    return file;
}

// Decoding in memory, as the window's import, restore, check, show and the cache load do after
// reading the bytes. Argument: the text area in KiB.
void BM_DecodeCraftedFile(benchmark::State& state, Crafted kind) {
    const std::vector<std::uint8_t> file =
        craftedFile(kind, static_cast<std::size_t>(state.range(0)) * 1024);
    std::size_t texts = 0;
    for (auto _ : state) {
        const std::optional<ImageContent> content = decodeProfileFile(file);
        if (!content) {
            state.SkipWithError("refused");
            break;
        }
        texts = content->sideTextTotal();
        benchmark::DoNotOptimize(texts);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
    state.counters["file_bytes"] = static_cast<double>(file.size());
    state.counters["text_bytes"] = static_cast<double>(texts);
}
BENCHMARK_CAPTURE(BM_DecodeCraftedFile, shared_text, Crafted::SharedText)
    ->Arg(288)
    ->Arg(2048)
    ->Arg(65536)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeCraftedFile, unterminated, Crafted::Unterminated)
    ->Arg(288)
    ->Arg(2048)
    ->Arg(65536)
    ->Unit(benchmark::kMillisecond);

// The same files read from the disk with the import check, as restore and the window's import
// read them.
void BM_ReadCheckedCraftedFile(benchmark::State& state, Crafted kind) {
    const auto path = benchHome() / "crafted.fwc";
    const std::vector<std::uint8_t> file =
        craftedFile(kind, static_cast<std::size_t>(state.range(0)) * 1024);
    writeFileAtomically(path,
                        std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
    for (auto _ : state) {
        const ProfileFileReading reading = readCheckedProfileFile(path);
        if (reading.result != 1 || !reading.content) {
            state.SkipWithError("refused");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK_CAPTURE(BM_ReadCheckedCraftedFile, shared_text, Crafted::SharedText)
    ->Arg(65536)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadCheckedCraftedFile, unterminated, Crafted::Unterminated)
    ->Arg(65536)
    ->Unit(benchmark::kMillisecond);

struct TimedKeyboard {
    TimedKeyboard()
        : keyboard(sim::SimOptions{.model = kModel505B}),
          device(keyboard),
          transport(device, connection.deviceConnected),
          commands(transport, connection),
          access(commands, connection),
          store(settings, copy, access, prompter, benchHome() / "program") {
        keyboard.trace().setRecording(false);
        connection.selectModel(kModel505B);
        connection.deviceConnected = device.open(keyboard.configPath(), true, true, true, false);
        access.readConnectInfo();
        // A macro area that fills most of the keyboard's 32640 bytes.
        settings.content().macros = largestMacroList(78);
        writeToKeyboard(settings, copy, access, prompter, true);
        keyboard.setReportLatency(std::chrono::microseconds(1000));
    }

    sim::SimulatedKeyboard keyboard;
    HidDevice device;
    ConnectionState connection;
    Transport transport;
    CommandSet commands;
    DirectKeyboardAccess access;
    NoPrompter prompter;
    SettingsImage settings;
    WorkingCopy copy;
    ProfileStore store;
};

std::size_t chunks(std::size_t bytes) {
    return (bytes + 55) / 56;
}

void BM_RefreshFromKeyboard(benchmark::State& state) {
    TimedKeyboard k;
    const std::size_t area = macroAreaLength(k.settings.content().macros, true);
    // Three key tables, the macro area header, the whole macro area.
    const std::size_t reports = 30 + 1 + chunks(area);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        k.store.refreshFromKeyboard();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (k.settings.content().macros.size() != 100) {
        state.SkipWithError("the refresh did not read the macros back");
    }
    state.counters["reports"] = static_cast<double>(reports);
    state.counters["ratio_to_floor"] =
        seconds / static_cast<double>(state.iterations()) / (static_cast<double>(reports) * 1e-3);
}
BENCHMARK(BM_RefreshFromKeyboard)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteToKeyboardAllProfiles(benchmark::State& state) {
    TimedKeyboard k;
    const std::size_t area = macroAreaLength(k.settings.content().macros, true);
    const std::size_t reports = 1 + chunks(area) + 30 + 1;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!writeToKeyboard(k.settings, k.copy, k.access, k.prompter, true)) {
            state.SkipWithError("write failed");
            break;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["reports"] = static_cast<double>(reports);
    state.counters["ratio_to_floor"] =
        seconds / static_cast<double>(state.iterations()) / (static_cast<double>(reports) * 1e-3);
}
BENCHMARK(BM_WriteToKeyboardAllProfiles)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
