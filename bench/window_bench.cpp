// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Apply of one changed key through the main window's logic (the click, the keyboard worker's job,
// its completion back on the calling thread) against the simulated keyboard with 1 ms bus frames,
// as a ratio to the USB floor of 1 ms per report. Apply always sends the whole macro area, so it
// is measured with no macros and with macros filling most of the keyboard's memory. Also the
// key-assignment dialog's Apply of 100 macros of 40 actions followed by the window's Apply.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "bench/window_doubles.h"
#include "desktop/key_assignment/key_assignment_session.h"
#include "desktop/main_window/main_window_controller.h"
#include "desktop/main_window/main_window_ids.h"
#include "desktop/session/desktop_session.h"
#include "device/direct_keyboard_access.h"
#include "device/hid_device.h"
#include "macros/macro_area.h"
#include "macros/macro_naming.h"
#include "sim/simulated_keyboard.h"
#include "store/image_format.h"
#include "store/user_folder.h"

namespace {

using namespace quillmar;

const std::filesystem::path& benchHome() {
    static const std::filesystem::path home = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillmar-window-bench-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        std::filesystem::path folder = made != nullptr ? made : "/tmp";
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        std::filesystem::create_directories(folder / "program" / "Skins");
        std::ofstream(folder / "program" / "Skins" / "UserDengColor_3.userd") << "colours\n";
        return folder;
    }();
    return home;
}

// The window thread of the bench: what the worker posts waits here for the bench loop.
class QueueThread : public UiThread {
public:
    void post(std::function<void()> work) override {
        std::lock_guard lock(mutex_);
        posts_.push_back(std::move(work));
        changed_.notify_all();
    }
    bool runAndWait(std::function<void()> work, std::stop_token) override {
        work();
        return true;
    }
    // Runs the next piece of posted work, waiting for it.
    void runNext() {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !posts_.empty(); });
            work = std::move(posts_.front());
            posts_.pop_front();
        }
        work();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> posts_;
};

MacroList macrosOf(int count) {
    MacroList list;
    for (int id = 1; id <= count; ++id) {
        MacroBlock block;
        block.identifier = static_cast<std::uint16_t>(id);
        block.name = u"macro";
        for (int i = 0; i < 78; ++i) {
            block.actions.push_back({10, 0x1E, static_cast<std::uint16_t>(i % 2)});
        }
        list.push_back(std::move(block));
    }
    return list;
}

struct Window {
    explicit Window(int macros)
        : home(benchHome()),
          keyboard(sim::SimOptions{.model = kModel505B}),
          device(keyboard),
          transport(device, connection.deviceConnected),
          commands(transport, connection),
          access(commands, connection),
          profiles(access),
          session(app, ui, sessionSetup()),
          controller(session,
                     MainWindowViews{view,
                                     panelView,
                                     prompter,
                                     AppProfileStore(home / "config"),
                                     {home / "user" / "ucfg.ini", home / "user" / "UserDengColor_",
                                      home / "program" / "Skins" / "UserDengColor_"}}),
          settings(session.settings()),
          lighting(controller.lighting()) {
        keyboard.trace().setRecording(false);
        connection.selectModel(kModel505B);
        connection.deviceConnected = device.open(keyboard.configPath(), true, true, true, false);
        access.readConnectInfo();
        session.start();
        controller.keyboardAttached();
        settle();
        {
            std::lock_guard lock(settings.mutex());
            settings.content().macros = macrosOf(macros);
        }
        keyboard.setReportLatency(std::chrono::microseconds(1000));
    }
    DesktopSessionSetup sessionSetup() {
        DesktopSessionSetup setup;
        setup.programFolder = home / "program";
        setup.keyboard = &profiles;
        return setup;
    }
    void settle() {
        while (controller.worker().busy()) {
            ui.runNext();
        }
    }
    // One key changed, as the key-assignment dialog does it.
    void edit(int round) {
        std::lock_guard lock(settings.mutex());
        KeyFunctionRecord record;
        record.type = KeyFunctionType::SingleKey;
        record.value = round % 2 == 0 ? 0x11 : 0x12;
        settings.content().setRecord(0, 0x10, record);
        controller.activity().edited();
    }

    std::filesystem::path home;
    sim::SimulatedKeyboard keyboard;
    HidDevice device;
    ConnectionState connection;
    Transport transport;
    CommandSet commands;
    DirectKeyboardAccess access;
    DirectKeyboard profiles;
    QueueThread ui;
    AppState app;
    NoView view;
    NoPanelView panelView;
    NoPrompter prompter;
    DesktopSession session;
    MainWindowController controller;
    SettingsImage& settings;
    LightingPanelController& lighting;
};

void BM_ApplyOneChangedKey(benchmark::State& state) {
    Window window(static_cast<int>(state.range(0)));
    MacroList macros;
    {
        std::lock_guard lock(window.settings.mutex());
        macros = window.settings.content().macros;
    }
    const std::size_t area = macroAreaLength(macros, true);
    // BeginConfig, the macro area, one 512-byte key table, EndConfig.
    const std::size_t reports = 1 + (area + 55) / 56 + 10 + 1;
    double seconds = 0;
    int round = 0;
    for (auto _ : state) {
        window.edit(round++);
        const auto start = std::chrono::steady_clock::now();
        window.controller.onApply();
        window.settle();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (window.controller.activity().settingsDirty()) {
            state.SkipWithError("Apply did not write the key");
            break;
        }
    }
    const double perApply = seconds / static_cast<double>(state.iterations());
    const double floor = static_cast<double>(reports) * 1e-3;
    state.counters["reports"] = static_cast<double>(reports);
    state.counters["ratio_to_floor"] = perApply / floor;
    // The keyboard protocol's 10 ms pause before EndConfig is part of every group.
    state.counters["ratio_without_end_pause"] = (perApply - 0.010) / floor;
}
BENCHMARK(BM_ApplyOneChangedKey)
    ->Arg(0)
    ->Arg(70)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// 100 macros of `actions` actions each, named as the dialog names them.
MacroList namedMacros(int count, int actions) {
    MacroList list;
    for (int id = 1; id <= count; ++id) {
        MacroBlock block;
        block.identifier = static_cast<std::uint16_t>(id);
        block.name = numberedMacroName(u"Macro", id);
        for (int i = 0; i < actions; ++i) {
            block.actions.push_back({20, 0x1E, static_cast<std::uint16_t>(i % 2)});
        }
        list.push_back(std::move(block));
    }
    return list;
}

// The key-assignment dialog's Apply of 100 macros of 40 actions on key A (the session built from
// the image as the dialog opens, its last macro chosen, installed under the image lock, the key
// marked as edited), then the main window's Apply through the keyboard worker; the whole as a ratio
// to the USB floor of 1 ms per report.
void BM_DialogAndWindowApplyHundredMacros(benchmark::State& state) {
    Window window(0);
    {
        std::lock_guard lock(window.settings.mutex());
        window.settings.content().macros = namedMacros(100, 40);
    }
    std::size_t area = 0;
    {
        std::lock_guard lock(window.settings.mutex());
        area = macroAreaLength(window.settings.content().macros, true);
    }
    // BeginConfig, the macro area, one 512-byte key table, EndConfig.
    const std::size_t reports = 1 + (area + 55) / 56 + 10 + 1;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            std::lock_guard lock(window.settings.mutex());
            ImageContent& c = window.settings.content();
            const int profile = window.access.activeProfile();
            KeyAssignmentSession session({0x1E, 1058},
                                         c.record(static_cast<std::size_t>(profile), 0x1E), profile,
                                         c.macros, true);
            session.choosePage(AssignmentPage::Macro);
            session.macroEditor().selectMacro(c.macros.size() - 1);
            KeyAssignmentCommit commit = session.prepareApply();
            if (!installKeyAssignment(
                    std::move(commit),
                    {std::span(c.image).subspan(kRecordsOffset), c.macros, c.sideTexts})) {
                state.SkipWithError("the dialog's Apply failed");
                break;
            }
            window.controller.activity().edited();
        }
        window.controller.onApply();
        window.settle();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (window.controller.activity().settingsDirty()) {
            state.SkipWithError("Apply did not write the macros");
            break;
        }
    }
    const double perApply = seconds / static_cast<double>(state.iterations());
    const double floor = static_cast<double>(reports) * 1e-3;
    state.counters["area_bytes"] = static_cast<double>(area);
    state.counters["reports"] = static_cast<double>(reports);
    state.counters["ratio_to_floor"] = perApply / floor;
    state.counters["ratio_without_end_pause"] = (perApply - 0.010) / floor;
}
BENCHMARK(BM_DialogAndWindowApplyHundredMacros)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The brightness slider dragged from 0 to 24: every position reaches the window as WM_MAIN_SLIDER,
// each becomes one lighting group (BeginConfig, WriteParameters, EndConfig) queued on the keyboard
// worker, and the sweep ends when the last group has been sent. 1 ms per report.
void BM_BrightnessSweepThroughTheWorker(benchmark::State& state) {
    Window window(0);
    double seconds = 0;
    std::size_t reports = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.lighting.onSlider(LightingSlider::Brightness, 0);
        window.settle();
        window.keyboard.trace().setRecording(true);
        window.keyboard.trace().clear();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (int position = 1; position <= 24; ++position) {
            window.lighting.onSlider(LightingSlider::Brightness, position);
        }
        window.settle();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        reports = window.keyboard.trace().sent().size();
        window.keyboard.trace().setRecording(false);
        if (window.keyboard.memory().parameters[1] != 24) {
            state.SkipWithError("the sweep did not end at 24");
        }
        state.ResumeTiming();
    }
    const double perSweep = seconds / static_cast<double>(state.iterations());
    state.counters["reports"] = static_cast<double>(reports);
    state.counters["ms_per_sweep"] = perSweep * 1e3;
    state.counters["ratio_to_floor"] = perSweep / (static_cast<double>(reports) * 1e-3);
}
BENCHMARK(BM_BrightnessSweepThroughTheWorker)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
