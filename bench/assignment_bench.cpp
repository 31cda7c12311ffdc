// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key-assignment dialog's Apply followed by the main window's Apply: 100 macros of 40 actions
// each on a key, written to the simulated keyboard with 1 ms bus frames, as a ratio to the latency
// floor (one frame per report). Also the dialog's own Apply of the largest list (no keyboard) and
// the recorder, which run on the window thread.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/no_prompter.h"
#include "desktop/key_assignment/key_assignment_session.h"
#include "device/direct_keyboard_access.h"
#include "device/hid_device.h"
#include "macros/macro_area.h"
#include "sim/simulated_keyboard.h"
#include "store/image_format.h"
#include "store/keyboard_writer.h"
#include "store/profile_store.h"

namespace {

using namespace quillmar;

void privateHome() {
    static const bool done = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillmar-bench-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        const std::filesystem::path folder = made != nullptr ? made : "/tmp";
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        return true;
    }();
    (void)done;
}

MacroList macroList(std::size_t count, std::size_t actions) {
    MacroList list;
    for (std::size_t id = 1; id <= count; ++id) {
        MacroBlock block;
        block.identifier = static_cast<std::uint16_t>(id);
        block.name = numberedMacroName(u"Macro", static_cast<std::int64_t>(id));
        for (std::size_t i = 0; i < actions; ++i) {
            block.actions.push_back({20, 0x1E, static_cast<std::uint16_t>(i % 2)});
        }
        list.push_back(std::move(block));
    }
    return list;
}

struct TimedKeyboard {
    TimedKeyboard()
        : keyboard(sim::SimOptions{.model = kModel505B}),
          device(keyboard),
          transport(device, connection.deviceConnected),
          commands(transport, connection),
          access(commands, connection) {
        keyboard.trace().setRecording(false);
        connection.selectModel(kModel505B);
        connection.deviceConnected = device.open(keyboard.configPath(), true, true, true, false);
        access.readConnectInfo();
        access.currentProfile();
        // As at the window's connect: the image is read from the keyboard, so Apply writes it.
        store.refreshFromKeyboard();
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
    ProfileStore store{settings, copy, access, prompter,
                       std::filesystem::temp_directory_path() / "quillmar-bench-program"};
};

// The dialog opened on key A with the image's list, its last macro chosen, applied.
bool dialogApply(SettingsImage& settings, int profile) {
    std::lock_guard lock(settings.mutex());
    ImageContent& c = settings.content();
    KeyAssignmentSession session({0x1E, 1058}, c.record(static_cast<std::size_t>(profile), 0x1E),
                                 profile, c.macros, true);
    session.choosePage(AssignmentPage::Macro);
    session.macroEditor().selectMacro(c.macros.size() - 1);
    KeyAssignmentCommit commit = session.prepareApply();
    return installKeyAssignment(
        std::move(commit), {std::span(c.image).subspan(kRecordsOffset), c.macros, c.sideTexts});
}

std::size_t chunks(std::size_t bytes) {
    return (bytes + 55) / 56;
}

void BM_ApplyHundredMacrosOfFortyActions(benchmark::State& state) {
    privateHome();
    TimedKeyboard k;
    k.settings.content().macros = macroList(100, 40);
    const std::size_t area = macroAreaLength(k.settings.content().macros, true);
    // BeginConfig, the macro area, the active profile's key table (512 bytes), EndConfig.
    const std::size_t reports = 1 + chunks(area) + chunks(512) + 1;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!dialogApply(k.settings, k.access.activeProfile()) ||
            !writeToKeyboard(k.settings, k.copy, k.access, k.prompter, false)) {
            state.SkipWithError("apply failed");
            break;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["area_bytes"] = static_cast<double>(area);
    state.counters["reports"] = static_cast<double>(reports);
    state.counters["ratio_to_floor"] =
        seconds / static_cast<double>(state.iterations()) / (static_cast<double>(reports) * 1e-3);
}
BENCHMARK(BM_ApplyHundredMacrosOfFortyActions)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The dialog's Apply alone with the largest list (100 macros of 4000 actions): what the window
// thread spends before the keyboard worker takes over.
void BM_DialogApplyLargestList(benchmark::State& state) {
    SettingsImage settings;
    settings.content().macros = macroList(100, 4000);
    for (auto _ : state) {
        if (!dialogApply(settings, 0)) {
            state.SkipWithError("apply failed");
            break;
        }
    }
}
BENCHMARK(BM_DialogApplyLargestList)->Unit(benchmark::kMillisecond);

// Recording 4000 actions (2000 presses and releases) into an empty macro.
void BM_RecordFourThousandActions(benchmark::State& state) {
    const auto press = dialogKeyEventOfNative(30 + kNativeScanCodeOffset, false, false);
    const auto release = dialogKeyEventOfNative(30 + kNativeScanCodeOffset, true, false);
    for (auto _ : state) {
        MacroRecorder recorder;
        MacroActionRows rows;
        std::optional<std::size_t> selected;
        recorder.start(0);
        for (std::uint64_t ms = 0; ms < 4000; ms += 2) {
            recorder.onKeyEvent(press, ms, true, rows, selected);
            recorder.onKeyEvent(release, ms + 1, true, rows, selected);
        }
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_RecordFourThousandActions)->Unit(benchmark::kMicrosecond);

}  // namespace
