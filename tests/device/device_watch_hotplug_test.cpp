// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The device watch when the backend tells of hotplug events (the simulated keyboard wakes its
// waiters on plug and unplug): the threads sleep until a device comes or goes, never on a timer,
// and fall back to the timer when the events fail. Waits are counted, never timed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "counting_hotplug.h"
#include "device/device_watch.h"
#include "recording_keyboard_events.h"
#include "recording_pause.h"
#include "sim/simulated_keyboard.h"

namespace quillmar {
namespace {

using namespace std::chrono_literals;
using testing::CountingHotplugBackend;
using testing::RecordingKeyboardEvents;
using testing::RecordingPause;

constexpr auto kProbe = 100ms;
constexpr auto kScan = 1000ms;

struct HotplugFixture {
    explicit HotplugFixture(bool pluggedIn)
        : keyboard(sim::SimOptions{.pluggedIn = pluggedIn}),
          backend(keyboard),
          watch(backend, app, window, [this] {
              DeviceWatchTimings timings;
              timings.pause = pauses.pause();
              return timings;
          }()) {}
    ~HotplugFixture() { watch.stop(); }

    RecordingPause pauses;
    sim::SimulatedKeyboard keyboard;
    CountingHotplugBackend backend;
    AppState app;
    RecordingKeyboardEvents window;
    DeviceWatch watch;
};

TEST(DeviceWatchHotplug, WhileTheKeyboardIsAbsentBothThreadsSleepUntilItComes) {
    HotplugFixture f(/*pluggedIn=*/false);
    f.watch.start();
    // Each thread looked once and sleeps on the events; the first empty look was reported.
    ASSERT_TRUE(f.backend.counter.waitForWaiting(2));
    EXPECT_TRUE(f.app.autoOpenDone);
    EXPECT_TRUE(f.window.events().empty());
    EXPECT_TRUE(f.pauses.waits().empty()) << "no scan on a timer";

    f.keyboard.plug();
    ASSERT_TRUE(f.window.waitFor(testing::kAttached));
    ASSERT_TRUE(f.window.waitFor(testing::kConnectedIcon));
    EXPECT_EQ(f.window.count(testing::kOpenRequested), 0u) << "the first look found no keyboard";
    // The watch probes once more a probe interval after the event, then sleeps again; the
    // listener reads the keyboard's event collection.
    ASSERT_TRUE(f.backend.counter.waitForWaiting(1, 3));
    ASSERT_TRUE(f.keyboard.waitForWaitingReads(1, 10s));
    EXPECT_EQ(f.pauses.waits(), std::vector<std::chrono::milliseconds>{kProbe});
    EXPECT_TRUE(f.watch.connection().deviceConnected);
}

TEST(DeviceWatchHotplug, AnAttachedIdleKeyboardWakesNothingAndItsRemovalComesAsAnEvent) {
    HotplugFixture f(/*pluggedIn=*/true);
    f.watch.start();
    ASSERT_TRUE(f.window.waitFor(testing::kOpenRequested));
    // Connected at the first look: the watch sleeps on the events without a single timed
    // probe, the listener waits in its read.
    ASSERT_TRUE(f.backend.counter.waitForWaiting(1));
    ASSERT_TRUE(f.keyboard.waitForWaitingReads(1, 10s));
    EXPECT_TRUE(f.pauses.waits().empty());

    // Traffic with the keyboard and its events wake neither thread's hotplug wait.
    const std::size_t waitsBefore = f.backend.counter.waits();
    f.app.activeProfile = -1;
    EXPECT_EQ(f.watch.currentProfile(), 0);
    f.keyboard.sendEvent(0x0403);
    ASSERT_TRUE(f.window.waitFor(testing::kProfileChangedEvent));
    EXPECT_EQ(f.backend.counter.waits(), waitsBefore);
    EXPECT_TRUE(f.pauses.waits().empty());

    // Unplugged: the event wakes the watch, which finds the node gone at once.
    f.window.clear();
    f.keyboard.unplug();
    ASSERT_TRUE(f.window.waitFor(testing::kDisconnectedIcon));
    const std::vector<testing::DesktopEvent> expected{testing::kDetached,
                                                      testing::kDisconnectedIcon};
    EXPECT_EQ(f.window.events(), expected);
    EXPECT_FALSE(f.watch.connection().deviceConnected);
    // Both threads go back to sleep on the events: no scan on the timer while it is away.
    ASSERT_TRUE(f.backend.counter.waitForWaiting(2));
    EXPECT_EQ(f.pauses.count(kScan), 0u);

    // Plugged in again at another path: an arrival.
    f.window.clear();
    f.keyboard.plug(/*atNewPath=*/true);
    ASSERT_TRUE(f.window.waitFor(testing::kConnectedIcon));
    EXPECT_EQ(f.window.count(testing::kAttached), 1u);
}

TEST(DeviceWatchHotplug, AQuickReplugAtTheSamePathIsARemovalAndAnArrival) {
    HotplugFixture f(/*pluggedIn=*/true);
    f.watch.start();
    ASSERT_TRUE(f.window.waitFor(testing::kOpenRequested));
    ASSERT_TRUE(f.backend.counter.waitForWaiting(1));
    f.window.clear();
    // Both changes come before the watch wakes: it sees one wake-up for the two.
    f.keyboard.unplug();
    f.keyboard.plug();
    ASSERT_TRUE(f.window.waitFor(testing::kConnectedIcon));
    const std::vector<testing::DesktopEvent> expected{testing::kDetached,
                                                      testing::kDisconnectedIcon,
                                                      testing::kAttached, testing::kConnectedIcon};
    EXPECT_EQ(f.window.events(), expected);
    f.app.activeProfile = -1;
    EXPECT_EQ(f.watch.currentProfile(), 0) << "commands reach the keyboard plugged in now";
}

// A backend whose hotplug sources fail at once, as a monitor whose socket broke.
class FailingHotplug : public HotplugEvents {
public:
    Wake wait(std::stop_token) override { return Wake::Failed; }
};
class FailingHotplugBackend : public testing::CountingHotplugBackend {
public:
    using CountingHotplugBackend::CountingHotplugBackend;
    std::unique_ptr<HotplugEvents> watchHotplug() override {
        return std::make_unique<FailingHotplug>();
    }
};

TEST(DeviceWatchHotplug, FailedEventsLeaveTheThreadsOnTheirTimer) {
    RecordingPause pauses;
    sim::SimulatedKeyboard keyboard(sim::SimOptions{.pluggedIn = false});
    FailingHotplugBackend backend(keyboard);
    AppState app;
    RecordingKeyboardEvents window;
    DeviceWatchTimings timings;
    timings.pause = pauses.pause();
    DeviceWatch watch(backend, app, window, timings);
    watch.start();
    ASSERT_TRUE(pauses.waitForThreads(kScan, 2)) << "both threads scan every second again";
    keyboard.plug();
    ASSERT_TRUE(window.waitFor(testing::kConnectedIcon));
    ASSERT_TRUE(pauses.waitForCount(kProbe, pauses.count(kProbe) + 1)) << "and probe";
    watch.stop();
}

TEST(DeviceWatchHotplug, StopEndsTheThreadsWhileTheySleepOnTheEvents) {
    HotplugFixture f(/*pluggedIn=*/false);
    f.watch.start();
    ASSERT_TRUE(f.backend.counter.waitForWaiting(2));
    f.watch.stop();
    EXPECT_EQ(f.backend.counter.waiting(), 0);
}

// A read of the consumer collection that fails while the keyboard stays plugged in: no hotplug
// event will come, so the listener opens the collection again after a short wait, longer with
// each failure in a row, and the keyboard's events reach the window again.
TEST(DeviceWatchHotplug, AFailedEventReadOfAKeyboardStillThereIsTriedAgain) {
    struct Case {
        int failures;
        std::vector<std::chrono::milliseconds> retryWaits;
    };
    const Case cases[] = {
        {1, {100ms}},
        {3, {100ms, 200ms, 400ms}},
        {6, {100ms, 200ms, 400ms, 800ms, 1000ms, 1000ms}},
    };
    for (const Case& c : cases) {
        HotplugFixture f(/*pluggedIn=*/true);
        f.watch.start();
        ASSERT_TRUE(f.window.waitFor(testing::kAttached));
        ASSERT_TRUE(f.keyboard.waitForWaitingReads(1, 10s)) << "the listener does not read";
        const std::size_t before = f.pauses.waits().size();

        f.keyboard.setFaultPlan({.failEventReads = c.failures});
        // The reads fail, each retry waits, then a read waits for events again.
        ASSERT_TRUE(f.pauses.waitForCount(
            c.retryWaits.back(),
            static_cast<std::size_t>(
                std::count(c.retryWaits.begin(), c.retryWaits.end(), c.retryWaits.back()))))
            << c.failures;
        f.keyboard.pressProfileShortcut(1);
        ASSERT_TRUE(f.window.waitFor(testing::kProfileChangedEvent))
            << c.failures << " failed reads left the listener deaf";
        EXPECT_EQ(f.keyboard.faultPlan().failEventReads, 0);

        // The listener's retries are the waits it asked for since the fault (the watch's own
        // probe waits, of the probe interval, are left out unless they are retries).
        std::vector<std::chrono::milliseconds> retries;
        const auto waits = f.pauses.waits();
        for (std::size_t i = before; i < waits.size(); ++i) {
            retries.push_back(waits[i]);
        }
        for (const std::chrono::milliseconds wait : c.retryWaits) {
            const auto found = std::find(retries.begin(), retries.end(), wait);
            ASSERT_NE(found, retries.end()) << c.failures << ": no retry wait of " << wait.count();
            retries.erase(found);
        }
        for (const std::chrono::milliseconds wait : retries) {
            EXPECT_EQ(wait, 100ms) << c.failures << ": an unexpected wait";
        }
        f.watch.stop();
    }
}

TEST(DeviceWatchHotplug, AFailedEventReadAfterARemovalWaitsForTheKeyboardToComeBack) {
    HotplugFixture f(/*pluggedIn=*/true);
    f.watch.start();
    ASSERT_TRUE(f.window.waitFor(testing::kAttached));
    ASSERT_TRUE(f.keyboard.waitForWaitingReads(1, 10s));
    f.keyboard.unplug();
    ASSERT_TRUE(f.window.waitFor(testing::kDisconnectedIcon));
    // Both threads sleep on the events; the listener did not retry the keyboard that went.
    ASSERT_TRUE(f.backend.counter.waitForWaiting(2));
    for (const std::chrono::milliseconds wait : f.pauses.waits()) {
        EXPECT_EQ(wait, 100ms);
    }
    f.window.clear();
    f.keyboard.plug();
    ASSERT_TRUE(f.keyboard.waitForWaitingReads(1, 10s));
    // The keyboard's settings events count once the window was told it came back.
    ASSERT_TRUE(f.window.waitFor(testing::kAttached));
    f.keyboard.pressProfileShortcut(2);
    EXPECT_TRUE(f.window.waitFor(testing::kProfileChangedEvent));
}

}  // namespace
}  // namespace quillmar
