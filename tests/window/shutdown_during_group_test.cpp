// Exit while the keyboard worker sends a large command group: the program's shutdown order
// (the worker asked to stop, the device watch stopped, the worker joined, as CQuillmarDlg does)
// lets the group finish with its EndConfig while the keyboard answers, so the keyboard never
// stays in configuration mode with half a table. A keyboard that falls silent in the middle of
// the group is given up at a report boundary, and the shutdown still completes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "device/device_watch.h"
#include "sim/simulated_keyboard.h"
#include "tests/device/hooked_backend.h"
#include "tests/device/recording_window_link.h"
#include "desktop/session/keyboard_worker.h"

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

struct RunningProgram {
    RunningProgram()
        : hooked(keyboard),
          watch(
              hooked, app, window, [](const std::string& key) { return key; },
              DeviceWatchTimings{.transport = {1000, 40, 4}}),
          worker(window) {}
    ~RunningProgram() { shutdown(); }

    // The order of CQuillmarDlg::shutdown.
    void shutdown() {
        worker.requestStop();
        watch.stop();
        worker.join();
    }

    sim::SimulatedKeyboard keyboard;
    testing::HookedBackend hooked;
    AppState app;
    testing::RecordingWindowLink window;
    DeviceWatch watch;
    KeyboardWorker worker;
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
        CommandSet& commands = program.watch.commands();
        program.worker.submit("restore", [this, &commands](std::stop_token) {
            commands.BeginConfig();
            commands.WriteMacroArea(macros, macros.size());
            for (int profile = 0; profile < 3; ++profile) {
                commands.WriteKeyTable(tables[static_cast<std::size_t>(profile)], profile);
            }
            endResult = commands.EndConfig();
            return endResult.load();
        });
        program.worker.submit("lighting", [this](std::stop_token) {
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
            while (!program.watch.transport().stopRequested() &&
                   std::chrono::steady_clock::now() < bound) {
                std::this_thread::sleep_for(1ms);
            }
            if (then) {
                then();
            }
        });
}

void connect(RunningProgram& program) {
    program.watch.start();
    program.worker.start();
    ASSERT_TRUE(program.window.waitFor(testing::kProfileSent)) << "the keyboard was not connected";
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
