// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Host cost of one report exchange against the simulated keyboard, and how close a whole
// configuration write comes to the USB latency floor.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "device/command_set.h"
#include "device/connection_state.h"
#include "device/hid_device.h"
#include "device/transport.h"
#include "sim/simulated_keyboard.h"

namespace {

using namespace quillmar;

// Simulated keyboard wired through HidDevice, Transport and CommandSet as in the program, with the
// per-report latency chosen by each benchmark.
struct BenchLink {
    explicit BenchLink(std::chrono::microseconds latency)
        : keyboard(sim::SimOptions{.model = kModel505B, .reportLatency = latency}),
          device(keyboard),
          transport(device, connection.deviceConnected),
          commands(transport, connection) {
        // The trace is turned off so that no reports are recorded while timing.
        keyboard.trace().setRecording(false);
        connection.selectModel(kModel505B);
        // Transport holds a reference to deviceConnected, so this result decides whether exchanges
        // go through.
        connection.deviceConnected = device.open(keyboard.configPath(), true, true, true, false);
    }

    // Declaration order is construction order: transport and commands take connection by reference
    // in the initializer list, so connection must be declared before them.
    sim::SimulatedKeyboard keyboard;
    HidDevice device;
    ConnectionState connection;
    Transport transport;
    CommandSet commands;
};

void BM_ExchangeWithoutLatency(benchmark::State& state) {
    BenchLink link(std::chrono::microseconds(0));
    // Built and checksummed once; every iteration resends the same request.
    Report request = makeCommandReport(kOpReadDeviceInfo, 44, 0);
    setReportChecksum(request);
    Report reply{};
    std::size_t received = 0;
    for (auto _ : state) {
        // Any result other than kSuccess stops the benchmark instead of timing failures.
        if (link.transport.exchange(request, reply, received) != kSuccess) {
            state.SkipWithError("exchange failed");
            break;
        }
        benchmark::DoNotOptimize(reply);
    }
}
// Nine repetitions, with only the aggregates reported, to smooth out host jitter.
BENCHMARK(BM_ExchangeWithoutLatency)->Repetitions(9)->ReportAggregatesOnly(true);

// BeginConfig, the whole macro area, the key tables of profiles 0..2, EndConfig: the write an
// Apply of all profiles sends, one report per bus slot of 1 ms.
void BM_FullConfigurationWrite(benchmark::State& state) {
    constexpr auto kLatency = std::chrono::microseconds(1000);
    BenchLink link(kLatency);
    // Uses the simulated keyboard's own macro area size, so the whole area is written.
    const std::size_t macroBytes = link.keyboard.memory().macroArea.size();
    const std::vector<std::uint8_t> macroArea(macroBytes, 0x5A);
    const std::vector<std::uint8_t> keyTable(512, 0x02);
    // BeginConfig, ceil(bytes / 56) macro reports, ten reports per 512-byte table, and EndConfig.
    // For a 32640-byte area that is 1 + 583 + 30 + 1 = 615 reports.
    const std::size_t reports = 1 + (macroBytes + 55) / 56 + 3 * 10 + 1;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        int result = link.commands.BeginConfig();
        // Each step runs only if the one before succeeded, so the first failure carries through to
        // the check below.
        result = result == kSuccess ? link.commands.WriteMacroArea(macroArea, macroBytes) : result;
        for (int profile = 0; profile < 3 && result == kSuccess; ++profile) {
            result = link.commands.WriteKeyTable(keyTable, profile);
        }
        result = result == kSuccess ? link.commands.EndConfig() : result;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result != kSuccess) {
            state.SkipWithError("write failed");
            break;
        }
    }
    // The floor assumes each report takes one 1 ms bus slot.
    const double floor = static_cast<double>(reports) * 1e-3;
    state.counters["reports"] = static_cast<double>(reports);
    state.counters["macro_bytes"] = static_cast<double>(macroBytes);
    // Mean seconds per write divided by the floor; 1.0 would mean no host overhead above the bus
    // slots.
    state.counters["ratio_to_floor"] = seconds / static_cast<double>(state.iterations()) / floor;
}
BENCHMARK(BM_FullConfigurationWrite)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
