// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/device_watch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>

#include "recording_backend.h"
#include "recording_keyboard_events.h"
#include "recording_pause.h"
#include "sim/simulated_keyboard.h"

namespace quillmar {
namespace {

using namespace std::chrono_literals;
using testing::DesktopEvent;
using testing::RecordingKeyboardEvents;
using testing::RecordingPause;

// Counts opens per path, to see which collections the watch looks at, and fails the listing as
// often as it is told to.
class CountingBackend : public HidBackend {
public:
    explicit CountingBackend(HidBackend& inner) : inner_(inner) {}
    bool listPaths(std::vector<std::string>& paths) override {
        ++listings_;
        if (failListings_ > 0) {
            --failListings_;
            paths.clear();
            return false;
        }
        return inner_.listPaths(paths);
    }
    std::unique_ptr<HidConnection> open(const std::string& path,
                                        const HidOpenOptions& options) override {
        std::lock_guard lock(mutex_);
        ++opens_[path];
        return inner_.open(path, options);
    }
    bool probe(const std::string& path) override { return inner_.probe(path); }
    int opens(const std::string& path) {
        std::lock_guard lock(mutex_);
        return opens_[path];
    }
    void failListings(int count) { failListings_ = count; }
    int failedListingsLeft() const { return failListings_; }
    int listings() const { return listings_; }

private:
    HidBackend& inner_;
    std::mutex mutex_;
    std::map<std::string, int> opens_;
    std::atomic<int> failListings_{0};
    std::atomic<int> listings_{0};
};

constexpr auto kProbe = 100ms;
constexpr auto kScan = 1000ms;
constexpr auto kStartDelay = 10ms;

struct WatchFixture {
    explicit WatchFixture(sim::SimOptions options = {}, bool startHidden = false,
                          std::optional<DeviceWatchTimings> timings = std::nullopt)
        : keyboard(options),
          counting(keyboard),
          watch(counting, app, window, timings ? *timings : recordedTimings()) {
        app.autoOpenDone = startHidden;
    }
    ~WatchFixture() { watch.stop(); }

    // The program's waits, asked of the recording pause instead of the clock.
    DeviceWatchTimings recordedTimings() {
        DeviceWatchTimings timings;
        timings.pause = pauses.pause();
        return timings;
    }
    // The connect notification has finished its work: the watch waits for its next probe.
    bool waitProbing() { return pauses.waitForCount(kProbe, pauses.count(kProbe) + 1); }

    RecordingPause pauses;
    sim::SimulatedKeyboard keyboard;
    CountingBackend counting;
    AppState app;
    RecordingKeyboardEvents window;
    DeviceWatch watch;
};

TEST(DeviceWatch, TheProgramsTimingsAreTheDefaults) {
    const DeviceWatchTimings defaults;
    EXPECT_EQ(defaults.probeInterval, 100ms);
    EXPECT_EQ(defaults.scanInterval, 1000ms);
    EXPECT_EQ(defaults.startDelay, 10ms);
    EXPECT_EQ(defaults.transport, (TransportTimeouts{1000, 300, 4}));
    ASSERT_TRUE(defaults.pause);

    sim::SimulatedKeyboard keyboard;
    AppState app;
    RecordingKeyboardEvents window;
    DeviceWatch watch(keyboard, app, window, {.probeInterval = 7ms, .transport = {900, 60, 2}});
    EXPECT_EQ(watch.timings().probeInterval, 7ms);
    EXPECT_EQ(watch.timings().scanInterval, 1000ms);
    EXPECT_EQ(watch.timings().transport, (TransportTimeouts{900, 60, 2}));
}

TEST(DeviceWatch, AKeyboardPresentAtStartIsReadAndTheWindowOpensOnce) {
    WatchFixture f;
    f.watch.start();
    ASSERT_TRUE(f.window.waitFor(testing::kOpenRequested));
    ASSERT_TRUE(f.waitProbing());
    const auto events = f.window.events();
    const std::vector<DesktopEvent> expected{testing::kAttached, testing::kConnectedIcon,
                                             testing::kOpenRequested};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(f.app.autoOpenDone);
    EXPECT_EQ(f.app.connectionReported, 1);
    EXPECT_EQ(f.app.macroSpace, 255 * 128);
    EXPECT_EQ(f.pauses.count(kStartDelay), 0u) << "only a start with /Start waits first";

    // The probe's device-info read, then the default key table and the device info.
    const auto sent = f.keyboard.trace().sent();
    ASSERT_EQ(sent.size(), 1u + 10u + 1u);
    EXPECT_EQ(sent[0][3], kOpReadDeviceInfo);
    for (std::size_t i = 1; i <= 10; ++i) {
        EXPECT_EQ(sent[i][3], kOpReadDefaultKeyTable);
    }
    EXPECT_EQ(sent[11][3], kOpReadDeviceInfo);
    const auto table = f.watch.defaultKeyTable();
    const auto& expectedTable = f.keyboard.memory().defaultKeyTable;
    EXPECT_TRUE(std::equal(expectedTable.begin(), expectedTable.end(), table.begin()));
}

TEST(DeviceWatch, ControllerSizesFollowTheKeyboardAndTheTableIsZeroBeyondIt) {
    for (const KeyboardModel& model : {kModel7903, kModel505B}) {
        WatchFixture f(sim::SimOptions{.model = model});
        f.watch.start();
        ASSERT_TRUE(f.window.waitFor(testing::kAttached));
        EXPECT_EQ(f.watch.connection().keyPositions, model.keyPositions);
        EXPECT_EQ(f.watch.connection().keyTableSize, model.keyTableSize);
        const auto table = f.watch.defaultKeyTable();
        for (std::size_t i = static_cast<std::size_t>(model.keyTableSize); i < 512; ++i) {
            ASSERT_EQ(table[i], 0) << i;
        }
    }
}

TEST(DeviceWatch, StartedWithStartItWaitsFirstAndTheWindowStaysHidden) {
    WatchFixture f({}, /*startHidden=*/true);
    f.watch.start();
    ASSERT_TRUE(f.window.waitFor(testing::kConnectedIcon));
    // A probe after the connect: anything the connect would post has been posted by now.
    ASSERT_TRUE(f.waitProbing());
    ASSERT_FALSE(f.pauses.waits().empty());
    EXPECT_EQ(f.pauses.waits().front(), kStartDelay);
    EXPECT_EQ(f.window.count(testing::kAttached), 1u);
    EXPECT_EQ(f.window.count(testing::kOpenRequested), 0u);
}

TEST(DeviceWatch, NoKeyboardAtStartThenAttachedSendsProfileButDoesNotOpen) {
    WatchFixture f(sim::SimOptions{.pluggedIn = false});
    f.watch.start();
    // The watch's first wait for the next scan comes after its first pass has been reported.
    ASSERT_TRUE(f.pauses.waitForThreads(kScan, 2));  // the listener's and the watch's
    EXPECT_TRUE(f.app.autoOpenDone);
    EXPECT_TRUE(f.window.events().empty()) << "the first empty scan changes nothing";
    EXPECT_EQ(f.pauses.count(kProbe), 0u) << "while absent the watch scans, it does not probe";

    f.keyboard.plug();
    ASSERT_TRUE(f.window.waitFor(testing::kAttached));
    ASSERT_TRUE(f.window.waitFor(testing::kConnectedIcon));
    ASSERT_TRUE(f.waitProbing());
    EXPECT_EQ(f.window.count(testing::kOpenRequested), 0u);
}

TEST(DeviceWatch, UnplugIsNoticedAtTheNextProbeAndAReplugAtAnotherPathReconnects) {
    WatchFixture f;
    f.watch.start();
    ASSERT_TRUE(f.window.waitFor(testing::kOpenRequested));
    ASSERT_TRUE(f.waitProbing());
    f.app.activeProfile = 1;
    f.window.clear();

    // Unplugged while the watch waits for its next probe.
    f.pauses.hold(kProbe);
    ASSERT_TRUE(f.pauses.waitUntilHeld());
    f.keyboard.unplug();
    f.pauses.release();
    ASSERT_TRUE(f.window.waitFor(testing::kDisconnectedIcon));
    EXPECT_FALSE(f.watch.connection().deviceConnected);
    EXPECT_EQ(f.app.activeProfile, -1);
    const std::vector<DesktopEvent> expected{testing::kDetached, testing::kDisconnectedIcon};
    EXPECT_EQ(f.window.events(), expected);

    f.window.clear();
    f.keyboard.plug(/*atNewPath=*/true);
    ASSERT_TRUE(f.window.waitFor(testing::kConnectedIcon));
    EXPECT_EQ(f.window.count(testing::kAttached), 1u);
    EXPECT_EQ(f.window.count(testing::kOpenRequested), 0u) << "only the first connect opens";
    ASSERT_TRUE(f.waitProbing());
    EXPECT_TRUE(f.watch.connection().deviceConnected);
}

TEST(DeviceWatch, AQuickReplugAtTheSamePathIsSeenAsARemovalAndAnArrival) {
    WatchFixture f;
    f.watch.start();
    ASSERT_TRUE(f.window.waitFor(testing::kOpenRequested));
    ASSERT_TRUE(f.waitProbing());
    const std::string path = f.keyboard.configPath();
    f.window.clear();

    // Out and in again between two probes, at the same path.
    f.pauses.hold(kProbe);
    ASSERT_TRUE(f.pauses.waitUntilHeld());
    f.keyboard.unplug();
    f.keyboard.plug();
    ASSERT_EQ(f.keyboard.configPath(), path);
    f.pauses.release();

    ASSERT_TRUE(f.window.waitFor(testing::kDetached));
    ASSERT_TRUE(f.window.waitFor(testing::kConnectedIcon));
    ASSERT_TRUE(f.waitProbing());
    const std::vector<DesktopEvent> expected{testing::kDetached, testing::kDisconnectedIcon,
                                             testing::kAttached, testing::kConnectedIcon};
    EXPECT_EQ(f.window.events(), expected);
    EXPECT_TRUE(f.watch.connection().deviceConnected);
    // The collection was opened again: commands reach the keyboard plugged in now.
    f.app.activeProfile = -1;
    EXPECT_EQ(f.watch.currentProfile(), 0);
}

TEST(DeviceWatch, TheKeyboardCollectionIsOpenedRejectedAndClosed) {
    WatchFixture f;
    f.watch.start();
    ASSERT_TRUE(f.window.waitFor(testing::kAttached));
    EXPECT_GE(f.counting.opens(f.keyboard.keyboardPath()), 1);
    EXPECT_GE(f.counting.opens(f.keyboard.configPath()), 1);
    // The other vendor's mouse is never opened: its path names no supported keyboard.
    std::vector<std::string> paths;
    f.keyboard.listPaths(paths);
    EXPECT_EQ(f.counting.opens(paths.back()), 0);
}

// The desktop's refresh that the attach starts reads the table again and is the one to tell the
// user when that fails too: the watch has no message to give.
TEST(DeviceWatch, AFailedDefaultKeyTableReadKeepsTheBuiltInTableUntilItIsReadAgain) {
    WatchFixture f;
    // The probe's read passes, the first chunk of the default table is refused.
    f.keyboard.setFaultPlan({.skipReports = 1, .errorReplies = 1});
    f.watch.start();
    ASSERT_TRUE(f.window.waitFor(testing::kAttached));
    EXPECT_EQ(f.watch.defaultKeyTable(), builtInDefaultKeyTable());
    EXPECT_FALSE(f.watch.defaultKeyTableRead());
    EXPECT_TRUE(f.watch.deviceInfoRead());

    EXPECT_TRUE(f.watch.completeConnectReads());
    EXPECT_TRUE(f.watch.defaultKeyTableRead());
    const auto& table = f.keyboard.memory().defaultKeyTable;
    EXPECT_TRUE(std::equal(table.begin(), table.end(), f.watch.defaultKeyTable().begin()));
}

TEST(DeviceWatch, KeyboardEventsBecomeTimersAndIconChanges) {
    WatchFixture f;
    f.watch.start();
    ASSERT_TRUE(f.window.waitFor(testing::kOpenRequested));
    struct Case {
        std::uint16_t code;
        DesktopEvent expected;
    };
    const Case cases[] = {
        {0x0401, testing::kLightingChangedEvent},
        {0x0402, testing::kNoProfileEvent},
        {0x0403, testing::kProfileChangedEvent},
        {0x1811, {testing::DesktopEvent::Icon, kIconAlert}},
        {0x1810, testing::kConnectedIcon},
    };
    for (const Case& c : cases) {
        f.window.clear();
        f.keyboard.sendEvent(c.code);
        EXPECT_TRUE(f.window.waitFor(c.expected)) << std::hex << c.code;
    }
    // Codes without an action, and the release report, change nothing: the reports are read in
    // order, so once the last one has acted the others have been read.
    f.window.clear();
    for (std::uint16_t code :
         {std::uint16_t{0x1801}, std::uint16_t{0x1804}, std::uint16_t{0x0123}}) {
        f.keyboard.sendEvent(code);
    }
    f.keyboard.sendEvent(0x0401);
    ASSERT_TRUE(f.window.waitFor(testing::kLightingChangedEvent));
    EXPECT_EQ(f.window.events().size(), 1u);
}

// Waits an hour between probes and scans: only a stop request can end such a wait in time.
DeviceWatchTimings hourLongWaits(TransportTimeouts transport = {}) {
    return {.probeInterval = 1h, .scanInterval = 1h, .startDelay = 1h, .transport = transport};
}

// The event collection can open before the connect's reads are done. A profile or lighting event
// read then would start a read of a keyboard the window does not know yet; the connect's refresh
// reads what it announced. The tray icon's events pass at any time.
TEST(DeviceWatch, SettingsEventsBeforeTheConnectIsReportedAreLeftToItsRefresh) {
    WatchFixture f({}, true, hourLongWaits());  // the first look waits an hour
    for (std::uint16_t code :
         {std::uint16_t{0x0401}, std::uint16_t{0x0402}, std::uint16_t{0x0403}}) {
        f.keyboard.sendEvent(code);
    }
    f.watch.start();
    f.keyboard.sendEvent(0x1811);
    ASSERT_TRUE(f.window.waitFor({testing::DesktopEvent::Icon, kIconAlert}));
    EXPECT_EQ(f.window.events().size(), 1u);
}

TEST(DeviceWatch, StopEndsBothThreadsWhileTheyWait) {
    WatchFixture f({}, false, hourLongWaits());
    f.watch.start();
    ASSERT_TRUE(f.window.waitFor(testing::kOpenRequested));
    // The listener waits for a report without a time limit, the watch for its next probe.
    ASSERT_TRUE(f.keyboard.waitForWaitingReads(1, 10s));
    auto stopped = std::async(std::launch::async, [&f] { f.watch.stop(); });
    const bool ended = stopped.wait_for(10s) == std::future_status::ready;
    if (!ended) {
        f.keyboard.unplug();  // ends the listener's read, so that the failure can be reported
    }
    ASSERT_TRUE(ended) << "a thread went on waiting after the stop";
    EXPECT_FALSE(f.watch.connection().deviceConnected);
}

TEST(DeviceWatch, StopDuringTheConnectOfASilentKeyboardEndsItsCommandsAtTheNextAttempt) {
    // A keyboard that never answers, and reads that would wait an hour each.
    WatchFixture f({}, false, hourLongWaits({1000, 3'600'000, 4}));
    f.keyboard.setFaultPlan({.dropReplies = 1'000'000});
    f.watch.start();
    // The initial probe's device-info read waits (the listener's read is the other).
    ASSERT_TRUE(f.keyboard.waitForWaitingReads(2, 10s));
    ASSERT_EQ(f.keyboard.trace().sent().size(), 1u);
    auto stopped = std::async(std::launch::async, [&f] { f.watch.stop(); });
    const bool ended = stopped.wait_for(10s) == std::future_status::ready;
    if (!ended) {
        f.keyboard.unplug();  // ends the retries, so that the failure can be reported
    }
    ASSERT_TRUE(ended) << "shutdown waited for the retries of a silent keyboard";
    EXPECT_EQ(f.keyboard.trace().sent().size(), 1u) << "no attempt may follow the stop";
    EXPECT_TRUE(f.window.events().empty()) << "a connect cut short by shutdown is not reported";
}

TEST(DeviceWatch, CurrentProfileIsReadOnceAndSetThroughTheDeviceInfo) {
    WatchFixture f;
    f.watch.start();
    ASSERT_TRUE(f.window.waitFor(testing::kOpenRequested));
    EXPECT_EQ(f.watch.currentProfile(), 0);
    EXPECT_EQ(f.window.count({DesktopEvent::ActiveProfile, 0}), 1u);
    f.watch.setCurrentProfile(2);
    EXPECT_EQ(f.app.activeProfile, 2);
    EXPECT_EQ(f.keyboard.memory().deviceInfo[10], 2);
    f.watch.setCurrentProfile(-1);
    EXPECT_EQ(f.keyboard.memory().deviceInfo[10], 2) << "a negative profile is ignored";

    f.keyboard.pressProfileShortcut(3);
    f.app.activeProfile = -1;
    EXPECT_EQ(f.watch.currentProfile(), 3);
    EXPECT_EQ(f.window.count({DesktopEvent::ActiveProfile, 3}), 1u);
    f.keyboard.setFaultPlan({.failWrites = 1});
    f.watch.setCurrentProfile(1);
    EXPECT_EQ(f.app.activeProfile, 3) << "a failed read changes nothing";
    f.keyboard.setFaultPlan({.skipReports = 1, .failWrites = 1});
    f.watch.setCurrentProfile(1);
    EXPECT_EQ(f.app.activeProfile, -1) << "a failed write leaves the profile unknown";
}

TEST(DeviceWatch, AFailedListingIsNoKeyboardThisTimeAndTheNextScanTriesAgain) {
    WatchFixture f;
    // Every listing fails until both threads have waited for their next scan.
    f.counting.failListings(1'000'000);
    f.watch.start();
    ASSERT_TRUE(f.pauses.waitForThreads(kScan, 2)) << "a failed listing ended a thread";
    EXPECT_TRUE(f.app.autoOpenDone) << "the first pass counts as no keyboard";
    EXPECT_TRUE(f.window.events().empty());
    f.counting.failListings(0);
    ASSERT_TRUE(f.window.waitFor(testing::kAttached)) << "hotplug ended with the listing";
    ASSERT_TRUE(f.window.waitFor(testing::kConnectedIcon));
    EXPECT_EQ(f.window.count(testing::kOpenRequested), 0u);

    // The listener came back too: a keyboard event reaches the window.
    f.keyboard.sendEvent(0x0403);
    EXPECT_TRUE(f.window.waitFor(testing::kProfileChangedEvent));

    // A listing that fails while the keyboard is connected changes nothing: it is only listed
    // while absent, and found again after a removal.
    f.window.clear();
    f.counting.failListings(2);
    f.pauses.hold(kProbe);
    ASSERT_TRUE(f.pauses.waitUntilHeld());
    f.keyboard.unplug();
    f.keyboard.plug();
    f.pauses.release();
    ASSERT_TRUE(f.window.waitFor(testing::kDetached));
    ASSERT_TRUE(f.window.waitFor(testing::kAttached));
    EXPECT_EQ(f.counting.failedListingsLeft(), 0);
}

}  // namespace
}  // namespace quillmar
