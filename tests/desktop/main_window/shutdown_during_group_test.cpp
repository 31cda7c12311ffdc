// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Exit while the keyboard worker sends a large command group: the desktop session's shutdown
// order (the worker asked to stop, the device watch stopped, the worker joined)
// lets the group finish with its EndConfig while the keyboard answers, so the keyboard never
// stays in configuration mode with half a table. A keyboard that falls silent in the middle of
// the group is given up at a report boundary, and the shutdown still completes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "desktop/session/desktop_session.h"
#include "device/device_watch.h"
#include "sim/simulated_keyboard.h"
#include "tests/config/temp_folder.h"
#include "tests/device/hooked_backend.h"

namespace quillmar {
namespace {

using namespace std::chrono_literals;

// The chunk of the macro area at which the shutdown is asked for (its offset), well inside it.
constexpr std::uint16_t kShutdownAtMacroOffset = 150 * 56;

std::vector<std::uint8_t> pattern(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(seed + i * 13 + i / 239);
    }
    return bytes;
}

// The window thread of these tests: a device thread's wait runs its work at once; posted work
// (the worker's completions) is not needed and stays queued.
class WaitingOnlyUiThread : public UiThread {
public:
    void post(std::function<void()> /*work*/) override {}
    bool runAndWait(std::function<void()> work, std::stop_token) override {
        work();
        return true;
    }
};

// Hears the connect.
class AttachSeen : public SessionEvents {
public:
    void keyboardAttached() override { attached.set_value(); }
    std::promise<void> attached;
};

struct RunningProgram {
    RunningProgram() : hooked(keyboard), session(app, ui, setup()) { session.addView(seen); }
    ~RunningProgram() { shutdown(); }

    DesktopSessionSetup setup() {
        DesktopSessionSetup s;
        s.programFolder = temp.path();
        s.backend = &hooked;
        s.timings = DeviceWatchTimings{.transport = {1000, 40, 4}};
        return s;
    }
    // The program's shutdown order.
    void shutdown() { session.shutDown(); }
    DeviceWatch& watch() { return *session.deviceWatch(); }
    KeyboardWorker& worker() { return session.worker(); }

    testing::TempFolder temp;
    sim::SimulatedKeyboard keyboard;
    testing::HookedBackend hooked;
    AppState app;
    WaitingOnlyUiThread ui;
    AttachSeen seen;
    DesktopSession session;
};

bool isShutdownReport(std::span<const std::uint8_t> report) {
    return report[kOpcodeByte] == kOpWriteMacroArea &&
           (report[kOffsetLowByte] | (report[kOffsetHighByte] << 8)) == kShutdownAtMacroOffset;
}

struct GroupJob {
    std::vector<std::uint8_t> macros = pattern(32640, 0x05);
    std::vector<std::vector<std::uint8_t>> tables{pattern(512, 0x31), pattern(512, 0x52),
                                                  pattern(512, 0x73)};
    std::atomic<int> endResult{-999};
    std::atomic<bool> laterJobRan{false};

    // What Apply's and restore's group sends: the macro area and three key tables.
    void submitTo(RunningProgram& program) {
        CommandSet& commands = program.watch().commands();
        program.worker().submit("restore", [this, &commands](std::stop_token) {
            commands.BeginConfig();
            commands.WriteMacroArea(macros, macros.size());
            for (int profile = 0; profile < 3; ++profile) {
                commands.WriteKeyTable(tables[static_cast<std::size_t>(profile)], profile);
            }
            endResult = commands.EndConfig();
            return endResult.load();
        });
        program.worker().submit("lighting", [this](std::stop_token) {
            laterJobRan = true;
            return 1;
        });
    }
};

// Holds the worker at the shutdown report until the shutdown has asked the transport to stop,
// so that the stop certainly comes in the middle of the group; then runs `then` on the worker.
void holdAtShutdownReport(RunningProgram& program, std::promise<void>& reached,
                          std::function<void()> then = {}) {
    program.hooked.onConfigurationWrite(
        [&program, &reached, then](int, std::span<const std::uint8_t> report) {
            if (!isShutdownReport(report)) {
                return;
            }
            reached.set_value();
            const auto bound = std::chrono::steady_clock::now() + 20s;
            while (!program.watch().transport().stopRequested() &&
                   std::chrono::steady_clock::now() < bound) {
                std::this_thread::sleep_for(1ms);
            }
            if (then) {
                then();
            }
        });
}

void connect(RunningProgram& program) {
    program.session.start();
    ASSERT_EQ(program.seen.attached.get_future().wait_for(20s), std::future_status::ready)
        << "the keyboard was not connected";
}

TEST(ShutdownDuringGroup, AHealthyKeyboardGetsTheWholeGroupAndItsEndConfig) {
    RunningProgram program;
    std::promise<void> reached;
    holdAtShutdownReport(program, reached);
    connect(program);
    GroupJob job;
    job.submitTo(program);
    ASSERT_EQ(reached.get_future().wait_for(20s), std::future_status::ready);

    program.shutdown();

    EXPECT_EQ(job.endResult, kSuccess);
    EXPECT_FALSE(job.laterJobRan) << "a queued job started after the stop";
    const auto sent = program.keyboard.trace().sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back()[kOpcodeByte], kOpEndConfig) << "the trace does not end with EndConfig";
    const sim::FirmwareMemory memory = program.keyboard.memory();
    EXPECT_EQ(memory.macroArea, job.macros);
    for (std::size_t profile = 0; profile < 3; ++profile) {
        EXPECT_TRUE(std::equal(job.tables[profile].begin(), job.tables[profile].end(),
                               memory.keyTables.begin() + static_cast<long>(512 * profile)))
            << "key table of profile " << profile;
    }
    EXPECT_FALSE(program.keyboard.inConfigGroup());
}

TEST(ShutdownDuringGroup, AKeyboardThatFallsSilentIsGivenUpAtAReportBoundary) {
    RunningProgram program;
    std::promise<void> reached;
    holdAtShutdownReport(program, reached,
                         [&program] { program.keyboard.setFaultPlan({.dropReplies = 1'000'000}); });
    connect(program);
    GroupJob job;
    job.submitTo(program);
    ASSERT_EQ(reached.get_future().wait_for(20s), std::future_status::ready);

    program.shutdown();  // completes: the joins above return

    EXPECT_EQ(job.endResult, kNoReply);
    EXPECT_FALSE(job.laterJobRan);
    const auto sent = program.keyboard.trace().sent();
    ASSERT_FALSE(sent.empty());
    // The report that got no answer is the last one, written once: no retry, no EndConfig.
    EXPECT_TRUE(isShutdownReport(sent.back()));
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                            [](const auto& report) { return isShutdownReport(report); }),
              1);
    EXPECT_TRUE(program.keyboard.inConfigGroup());
}

}  // namespace
}  // namespace quillmar
