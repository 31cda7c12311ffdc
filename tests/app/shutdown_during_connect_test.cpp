// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Shutdown while the device watch waits in its send to the window during the connect: the
// window thread is busy (it handles nothing until the KILL), the watch has read the keyboard's
// default table and device information and waits for the window to take WM_MAIN_PROFILE. The
// KILL's shutdown must stop and join the watch without a deadlock, and the abandoned message
// must not run afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "device/command_report.h"
#include "device/command_set.h"
#include "qt/main_window/quillmar_dlg.h"
#include "sim/simulated_keyboard.h"
#include "tests/qt/support/test_main_window.h"
#include "tests/qt/support/ui_test_support.h"

namespace quillmar {
namespace {

using namespace std::chrono_literals;

struct TraceCounts {
    int deviceInfoReads = 0;
    int defaultTableReads = 0;
    int keyTableReads = 0;
    bool endsWithAReply = false;
};

TraceCounts countTrace(sim::SimulatedKeyboard& keyboard) {
    TraceCounts counts;
    const auto entries = keyboard.trace().entries();
    for (const sim::TraceEntry& entry : entries) {
        if (entry.direction != sim::Direction::Sent) {
            continue;
        }
        switch (entry.report[kOpcodeByte]) {
            case kOpReadDeviceInfo:
                ++counts.deviceInfoReads;
                break;
            case kOpReadDefaultKeyTable:
                ++counts.defaultTableReads;
                break;
            case kOpReadKeyTable:
                ++counts.keyTableReads;
                break;
            default:
                break;
        }
    }
    counts.endsWithAReply =
        !entries.empty() && entries.back().direction == sim::Direction::Received;
    return counts;
}

// Waits on another thread's progress without running this thread's events (bounded).
bool waitWithoutEvents(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(ShutdownDuringConnect, KillWhileTheDeviceWatchWaitsInItsSend) {
    sim::SimulatedKeyboard keyboard;
    AppState state;
    MainWindowSetup setup;
    setup.paths = buildPathTable(testing::buildDataFolder(), "/usr/bin/quillmar");
    setup.namedEvents = false;
    setup.sessionWatch = false;
    auto window = testing::makeTestMainWindow(state, &keyboard, std::move(setup));
    int ends = 0;
    window->setEndHandler([&] { ++ends; });
    ASSERT_TRUE(window->OnInitDialog());

    // The initial probe and the connect's reads are done; what follows is the send, which waits
    // for this (busy) thread.
    ASSERT_TRUE(waitWithoutEvents([&] {
        const TraceCounts counts = countTrace(keyboard);
        return counts.deviceInfoReads >= 2 && counts.defaultTableReads >= 1 &&
               counts.endsWithAReply && state.connectBusy.load();
    }));
    EXPECT_EQ(state.connectionReported.load(), 0);

    // What a KILL from a second start runs.
    window->shutdown();
    EXPECT_TRUE(window->isShutDown());
    EXPECT_EQ(ends, 1);
    // The device threads are joined: the keyboard sees nothing more, and the abandoned
    // WM_MAIN_PROFILE does not read the keyboard's configuration now that events run again.
    const std::size_t reports = keyboard.trace().entries().size();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(keyboard.trace().entries().size(), reports);
    EXPECT_EQ(countTrace(keyboard).keyTableReads, 0);
    window.reset();
}

}  // namespace
}  // namespace quillmar
