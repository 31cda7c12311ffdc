// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The lighting panel against the simulated keyboard with 1 ms bus frames: a slider swept from 0
// to 24 (one group per position, as a drag sends them) and a user mode chosen (the profile's
// whole key colour table), each with its report count and its time as a ratio to the latency
// floor (reports x 1 ms; every group also waits 10 ms before its EndConfig).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "desktop/lighting_panel/lighting_panel.h"
#include "desktop/lighting_panel/lighting_panel_ids.h"
#include "device/direct_keyboard_access.h"
#include "device/hid_device.h"
#include "sim/simulated_keyboard.h"

namespace {

using namespace quillmar;

// A private folder for the panel's files, removed when the run ends.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quillmar-lighting-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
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

const std::filesystem::path& benchFolder() {
    static const BenchFolder folder;
    return folder.path();
}

struct TimedPanel {
    TimedPanel()
        : keyboard(sim::SimOptions{.model = kModel505B}),
          device(keyboard),
          transport(device, connection.deviceConnected),
          commands(transport, connection),
          access(commands, connection),
          panel(LightingPanelFiles{benchFolder() / "ucfg.ini", benchFolder() / "UserDengColor_",
                                   benchFolder() / "UserDengColor_"},
                kModel505B.keyPositions) {
        keyboard.trace().setRecording(false);
        connection.selectModel(kModel505B);
        connection.deviceConnected = device.open(keyboard.configPath(), true, true, true, false);
        access.readConnectInfo();
        panel.applyRead(runLightingRead(access, panel.prepareRead(0, true)));
        panel.showLighting(0, 0);
        panel.enterLighting(0);
        keyboard.setReportLatency(std::chrono::microseconds(1000));
    }

    int send(const PanelChange& change) {
        reports += reportsOf(change);
        return sendLightingGroups(access, change.groups);
    }

    static std::size_t reportsOf(const PanelChange& change) {
        std::size_t count = 0;
        for (const LightingGroup& group : change.groups) {
            count += 2 + group.fields.size() + group.keyColours.size();
        }
        return count;
    }

    sim::SimulatedKeyboard keyboard;
    HidDevice device;
    ConnectionState connection;
    Transport transport;
    CommandSet commands;
    DirectKeyboardAccess access;
    LightingPanel panel;
    std::size_t reports = 0;
};

void BM_SliderSweptFrom0To24(benchmark::State& state) {
    TimedPanel t;
    double seconds = 0;
    std::size_t reportsPerSweep = 0;
    for (auto _ : state) {
        t.send(t.panel.onSliderMoved(0, LightingSlider::Brightness, 0));  // not timed
        t.reports = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int position = 1; position <= 24; ++position) {
            t.send(t.panel.onSliderMoved(0, LightingSlider::Brightness, position));
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        reportsPerSweep = t.reports;
    }
    if (t.keyboard.memory().parameters[1] != 24) {
        state.SkipWithError("the keyboard did not end at brightness 24");
    }
    const double perSweep = seconds / static_cast<double>(state.iterations());
    state.counters["reports"] = static_cast<double>(reportsPerSweep);
    state.counters["sweep_ms"] = perSweep * 1e3;
    state.counters["ratio_to_floor"] = perSweep / (static_cast<double>(reportsPerSweep) * 1e-3);
}
BENCHMARK(BM_SliderSweptFrom0To24)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChooseUserMode(benchmark::State& state) {
    TimedPanel t;
    t.panel.onEffectChange(0, 19);  // effect 20, the last of the simulated keyboard's list
    double seconds = 0;
    int mode = 0;
    for (auto _ : state) {
        t.reports = 0;
        const auto start = std::chrono::steady_clock::now();
        t.send(t.panel.onModeSelected(0, mode));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        mode = (mode + 1) % 10;
    }
    const double perChoice = seconds / static_cast<double>(state.iterations());
    state.counters["reports"] = static_cast<double>(t.reports);
    state.counters["ratio_to_floor"] = perChoice / (static_cast<double>(t.reports) * 1e-3);
}
BENCHMARK(BM_ChooseUserMode)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
