// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard shared with other programs of the user: the window reads the keyboard again when
// quillmar-cli tells it that it changed the keyboard (the keyboard-changed signal of the
// single-instance channel, handled as the keyboard's own profile change), and the keyboard worker
// runs each job under the per-user keyboard lock, waiting while another program holds it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>

#include "device/keyboard_lock.h"
#include "tests/desktop/main_window/window_fixture.h"

namespace quillmar::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kKeyQ = 0x10;
constexpr std::uint8_t kUsageQ = 0x14;

TEST(KeyboardShared, AChangeByAnotherProgramIsReadAgain) {
    WindowFixture f;
    f.keyboardOnProfile(0);
    EXPECT_EQ(f.view.profileChecked, 0);

    // quillmar-cli makes profile 2 active and disables Q in it.
    sim::FirmwareMemory memory = f.link.keyboard.memory();
    const std::size_t size = 512;
    std::ptrdiff_t q = -1;
    for (std::size_t i = 0; i + 2 < size; i += 3) {
        const auto at = memory.keyTables.begin() + static_cast<std::ptrdiff_t>(2 * size + i);
        if (at[0] == 2 && at[1] == 2 && at[2] == kUsageQ) {
            q = static_cast<std::ptrdiff_t>(i);
        }
    }
    ASSERT_GE(q, 0);
    std::fill_n(memory.keyTables.begin() + static_cast<std::ptrdiff_t>(2 * size) + q, 3, 0);
    memory.deviceInfo[sim::kActiveProfileAt] = 2;
    f.link.keyboard.setMemory(memory);

    f.controller.keyboardChangedElsewhere();
    f.settle();

    EXPECT_EQ(f.access.activeProfile(), 2);
    EXPECT_EQ(f.view.profileChecked, 2);
    EXPECT_EQ(f.panel.panelProfile(), 2);
    EXPECT_EQ(f.record(2, kKeyQ).type, KeyFunctionType::Disabled);
    // It was read from the keyboard: the refresh's reads are in the trace.
    bool keyTablesRead = false;
    for (const Report& report : f.sent()) {
        keyTablesRead = keyTablesRead || report[kOpcodeByte] == kOpReadKeyTable;
    }
    EXPECT_TRUE(keyTablesRead);
}

class WorkerLock : public ::testing::Test {
protected:
    std::filesystem::path file() const { return temp.path() / "quillmar-keyboard.lock"; }

    TempFolder temp;
    PumpedUiThread link;
};

TEST_F(WorkerLock, AJobWaitsWhileAnotherProgramHasTheKeyboard) {
    KeyboardLock otherProgram(file());
    KeyboardLockHold held = otherProgram.take();
    ASSERT_TRUE(held.held());

    KeyboardLock lock(file());
    std::promise<void> waiting;
    lock.setWaitNotice([&waiting] { waiting.set_value(); });
    KeyboardWorker worker(link);
    worker.setKeyboardLock(&lock);
    worker.start();
    std::atomic<bool> ran{false};
    std::atomic<bool> heldWhileRunning{false};
    std::promise<void> done;
    worker.submit("apply", [&](std::stop_token) {
        ran = true;
        // While the job runs, the lock is this program's: another taker must wait.
        KeyboardLock probe(file());
        heldWhileRunning = probe.tryTake().outcome() == KeyboardLockHold::Outcome::Busy;
        done.set_value();
        return 1;
    });

    ASSERT_EQ(waiting.get_future().wait_for(20s), std::future_status::ready)
        << "the job did not wait for the lock";
    EXPECT_FALSE(ran) << "the job ran while another program had the keyboard";
    EXPECT_EQ(worker.runningJob(), "apply");

    held.release();
    ASSERT_EQ(done.get_future().wait_for(20s), std::future_status::ready);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(heldWhileRunning);
    worker.requestStop();
    worker.join();
    // Given back after the job: another program takes it at once.
    EXPECT_TRUE(otherProgram.take().held());
}

TEST_F(WorkerLock, AStopEndsTheWaitAndTheJobNeverRuns) {
    KeyboardLock otherProgram(file());
    KeyboardLockHold held = otherProgram.take();
    KeyboardLock lock(file());
    std::promise<void> waiting;
    lock.setWaitNotice([&waiting] { waiting.set_value(); });
    std::atomic<bool> ran{false};
    {
        KeyboardWorker worker(link);
        worker.setKeyboardLock(&lock);
        worker.start();
        worker.submit("restore", [&](std::stop_token) {
            ran = true;
            return 1;
        });
        ASSERT_EQ(waiting.get_future().wait_for(20s), std::future_status::ready);
        worker.requestStop();
        worker.join();  // returns: the wait gave up
    }
    EXPECT_FALSE(ran);
    EXPECT_TRUE(held.held());
}

}  // namespace
}  // namespace quillmar::testing
