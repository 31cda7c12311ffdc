// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Hotplug events on the hidraw path: the source that waits on a descriptor (udev's monitor in
// the program, a pipe here), whether udev runs, and the device watch over the hidraw backend
// driven by a fake monitor: arrival and removal come as events, nothing wakes while idle, and a
// broken monitor leaves the watch scanning on its timer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <stop_token>

#include "device/device_watch.h"
#include "device/hid/fd_hotplug_events.h"
#include "device/hid/udev_hotplug.h"
#include "sim/keyboard_firmware.h"
#include "tests/device/counting_hotplug.h"
#include "tests/device/recording_keyboard_events.h"
#include "tests/device/recording_pause.h"
#include "tests/hid/fake_hidraw_tree.h"
#include "tests/hid/report_descriptors.h"

namespace quillmar {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_hidraw::FakeHidrawTree;
using test_hidraw::FakeMonitor;
using testing::CountingHotplugBackend;
using testing::RecordingKeyboardEvents;
using testing::RecordingPause;
using Wake = HotplugEvents::Wake;

constexpr const char* kKeyboard505B = "0003:0000320F:0000505B";
// Compared with the pauses the watch asks for: kProbe after an event, kScan for scans on the
// timer.
constexpr auto kProbe = 100ms;
constexpr auto kScan = 1000ms;

// A pipe as the monitor's socket, with a drain that reads it empty.
struct PipeSource {
    // The read end does not block, so the drain loop stops when the pipe is empty.
    PipeSource() {
        int ends[2];
        EXPECT_EQ(::pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
        reader = UniqueFd(ends[0]);
        writer = UniqueFd(ends[1]);
    }
    // The drain counts the reads that got bytes and returns the chosen result, whatever was read.
    FdHotplugEvents source(FdHotplugEvents::Drained result = FdHotplugEvents::Drained::Events) {
        return FdHotplugEvents(reader.get(), [this, result] {
            char bytes[16];
            while (::read(reader.get(), bytes, sizeof bytes) > 0) {
                ++drained;
            }
            return result;
        });
    }
    void event() { ASSERT_EQ(::write(writer.get(), "e", 1), 1); }

    UniqueFd reader;
    UniqueFd writer;
    int drained = 0;
};

TEST(FdHotplugEvents, AnEventWakesTheWaitAndIsTakenOnce) {
    PipeSource pipe;
    FdHotplugEvents events = pipe.source();
    pipe.event();
    pipe.event();
    EXPECT_EQ(events.wait({}), Wake::Changed);
    // Both bytes are waiting before the wait starts; one read of up to 16 bytes takes them, so
    // drained is 1.
    EXPECT_EQ(pipe.drained, 1) << "both events taken at once";

    // This wait starts before the event is written, so it shows the wait blocks until the event
    // arrives.
    auto waiting = std::async(std::launch::async, [&] { return events.wait({}); });
    pipe.event();
    EXPECT_EQ(waiting.get(), Wake::Changed);
}

TEST(FdHotplugEvents, AStopRequestEndsTheWaitBeforeOrDuringIt) {
    PipeSource pipe;
    FdHotplugEvents events = pipe.source();
    std::stop_source stop;
    auto waiting = std::async(std::launch::async, [&] { return events.wait(stop.get_token()); });
    stop.request_stop();
    EXPECT_EQ(waiting.get(), Wake::Stopped);
    // A token whose stop was already requested ends the wait at once.
    EXPECT_EQ(events.wait(stop.get_token()), Wake::Stopped) << "already stopped";
    // A new token: the old request is not carried over.
    pipe.event();
    EXPECT_EQ(events.wait({}), Wake::Changed);
}

TEST(FdHotplugEvents, ABrokenSourceFails) {
    {
        PipeSource pipe;
        FdHotplugEvents events = pipe.source(FdHotplugEvents::Drained::Broken);
        pipe.event();
        EXPECT_EQ(events.wait({}), Wake::Failed) << "the drain found the source broken";
    }
    {
        PipeSource pipe;
        FdHotplugEvents events = pipe.source();
        pipe.writer.reset();
        // With the write end closed and no bytes left, the source is reported broken.
        EXPECT_EQ(events.wait({}), Wake::Failed) << "the other end went away";
    }
    // A descriptor of -1 gives Failed.
    EXPECT_EQ(FdHotplugEvents(-1, [] { return FdHotplugEvents::Drained::Events; }).wait({}),
              Wake::Failed);
}

TEST(UdevHotplug, UdevRunsWhenItsControlSocketIsThere) {
    FakeHidrawTree scratch;  // a temporary folder
    const fs::path run = scratch.root() / "run-udev";
    // udevRuns looks for a "control" entry inside the folder; neither a missing folder nor an
    // empty one counts.
    EXPECT_FALSE(udevRuns(run));
    fs::create_directories(run);
    EXPECT_FALSE(udevRuns(run));
    std::ofstream(run / "control") << "";
    EXPECT_TRUE(udevRuns(run));
}

TEST(UdevHotplug, TheMonitorIsMadeAndAStopEndsItsWait) {
    const auto events = makeUdevHotplugEvents();
    if (events == nullptr) {
        GTEST_SKIP() << "this machine gives no netlink socket for udev's monitor";
    }
    std::stop_source stop;
    auto waiting = std::async(std::launch::async, [&] { return events->wait(stop.get_token()); });
    stop.request_stop();
    EXPECT_EQ(waiting.get(), Wake::Stopped);
}

TEST(UdevHotplug, TheMachinesBackendListensToUdevOnlyWhereItRunsAndNotOnAPreparedTree) {
    struct Unset {
        // Saves and clears both variables for the length of the test, and restores them when it
        // ends, so the first check sees the machine's own roots.
        Unset() {
            for (const char* name : {"QUILLMAR_SYSFS_ROOT", "QUILLMAR_DEV_ROOT"}) {
                if (const char* value = std::getenv(name)) {
                    saved.emplace_back(name, value);
                }
                ::unsetenv(name);
            }
        }
        ~Unset() {
            for (const auto& [name, value] : saved) {
                ::setenv(name.c_str(), value.c_str(), 1);
            }
        }
        std::vector<std::pair<std::string, std::string>> saved;
    } unset;
    // Without either override, the backend watches hotplug exactly when udev runs.
    EXPECT_EQ(makeHidrawBackend()->watchHotplug() != nullptr, udevRuns());

    FakeHidrawTree tree;
    ::setenv("QUILLMAR_SYSFS_ROOT", tree.roots().sysfs.c_str(), 1);
    // With the sysfs root moved to a prepared tree, there is no hotplug watch even where udev
    // runs.
    EXPECT_EQ(makeHidrawBackend()->watchHotplug(), nullptr) << "udev knows nothing of it";
    ::unsetenv("QUILLMAR_SYSFS_ROOT");
}

// Answers the configuration node with the simulated firmware, from its own thread.
class Responder {
public:
    // thread_ is declared last, so it is destroyed first: the jthread requests a stop and joins
    // before firmware_ goes away.
    Responder(int peer, const KeyboardModel& model) : peer_(peer), firmware_(model) {
        thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
    }

private:
    void run(std::stop_token stop) {
        while (!stop.stop_requested()) {
            pollfd fd{peer_, POLLIN, 0};
            // The 20 ms poll timeout makes the loop check for a stop request at least that often.
            if (::poll(&fd, 1, 20) <= 0) {
                continue;
            }
            // A hang-up or error on the socket ends the loop, and with it the answers.
            if ((fd.revents & (POLLHUP | POLLERR)) != 0) {
                return;
            }
            sim::Frame request{};
            // Only a receive of exactly one full frame is handled, and a reply is sent only when
            // the firmware gives one.
            if (::recv(peer_, request.data(), request.size(), MSG_DONTWAIT) ==
                static_cast<ssize_t>(request.size())) {
                if (const auto reply = firmware_.handle(request)) {
                    ::send(peer_, reply->data(), reply->size(), MSG_NOSIGNAL);
                }
            }
        }
    }

    int peer_;
    sim::KeyboardFirmware firmware_;
    std::jthread thread_;
};

// Nodes 1 to 3 carry the boot keyboard, the consumer and the vendor descriptor; node 3 is the one
// the Responder answers.
void addKeyboard(FakeHidrawTree& tree) {
    tree.addNode({1, kKeyboard505B, test_descriptors::kBootKeyboard, "0105"});
    tree.addNode({2, kKeyboard505B, test_descriptors::kConsumer, "0105"});
    tree.addNode({3, kKeyboard505B, test_descriptors::kVendor, "0105"});
}

TEST(DeviceWatchOverHidraw, ArrivalAndRemovalComeFromTheMonitorAndNothingWakesWhileIdle) {
    FakeHidrawTree tree;
    FakeMonitor monitor;
    HidrawBackend hidraw = tree.backend({}, monitor.factory());
    CountingHotplugBackend backend(hidraw);
    RecordingPause pauses;
    AppState app;
    RecordingKeyboardEvents window;
    DeviceWatchTimings timings;
    timings.pause = pauses.pause();
    DeviceWatch watch(backend, app, window, timings);
    watch.start();

    // No keyboard: both threads sleep on the monitor, nothing scans on a timer.
    ASSERT_TRUE(backend.counter.waitForWaiting(2));
    EXPECT_EQ(monitor.sources(), 2);
    EXPECT_TRUE(pauses.waits().empty());

    addKeyboard(tree);
    // The Responder starts before the announce, so the commands the watch sends after attaching
    // get answers.
    Responder keyboard(tree.peer(3), kModel505B);
    monitor.announce();
    ASSERT_TRUE(window.waitFor(testing::kAttached));
    ASSERT_TRUE(window.waitFor(testing::kConnectedIcon));
    EXPECT_EQ(watch.connection().keyTableSize, 512);
    // One probe a probe interval after the event, then the watch sleeps again.
    ASSERT_TRUE(backend.counter.waitForWaiting(1, 3));
    EXPECT_EQ(pauses.waits(), std::vector<std::chrono::milliseconds>{kProbe});

    // Idle: commands to the keyboard and its event reports wake no hotplug wait.
    const std::size_t waits = backend.counter.waits();
    app.activeProfile = -1;
    EXPECT_EQ(watch.currentProfile(), 0);
    const std::uint8_t profileChanged[] = {0x03, 0x03, 0x04, 0x00, 0x00};
    // A consumer report from the keyboard side of node 2; the test expects it to reach the window
    // as a profile-change event.
    ASSERT_EQ(::send(tree.peer(2), profileChanged, sizeof profileChanged, MSG_NOSIGNAL),
              static_cast<ssize_t>(sizeof profileChanged));
    ASSERT_TRUE(window.waitFor(testing::kProfileChangedEvent));
    // The report wakes no hotplug wait and adds no pause.
    EXPECT_EQ(backend.counter.waits(), waits);
    EXPECT_EQ(pauses.waits().size(), 1u);

    // Unplugged: the nodes go and udev tells; the watch reports the removal at once.
    window.clear();
    tree.removeNode(3);
    tree.removeNode(2);
    // Node 2's peer is closed as well, as the keyboard side going away.
    tree.closePeer(2);
    tree.removeNode(1);
    monitor.announce();
    ASSERT_TRUE(window.waitFor(testing::kDisconnectedIcon));
    const std::vector<testing::DesktopEvent> expected{testing::kDetached,
                                                      testing::kDisconnectedIcon};
    EXPECT_EQ(window.events(), expected);
    ASSERT_TRUE(backend.counter.waitForWaiting(2));
    // No scan-interval pause was taken, so the removal came from the event, not from the timer.
    EXPECT_EQ(pauses.count(kScan), 0u);
    watch.stop();
}

TEST(DeviceWatchOverHidraw, ABrokenMonitorLeavesTheWatchScanningOnItsTimer) {
    FakeHidrawTree tree;
    FakeMonitor monitor;
    HidrawBackend hidraw = tree.backend({}, monitor.factory());
    CountingHotplugBackend backend(hidraw);
    RecordingPause pauses;
    AppState app;
    RecordingKeyboardEvents window;
    DeviceWatchTimings timings;
    timings.pause = pauses.pause();
    DeviceWatch watch(backend, app, window, timings);
    watch.start();
    ASSERT_TRUE(backend.counter.waitForWaiting(2));
    EXPECT_TRUE(pauses.waits().empty());
    // With the write ends dropped, both sources fail, and each thread falls back to pausing kScan
    // between scans.
    monitor.breakDown();
    ASSERT_TRUE(pauses.waitForThreads(kScan, 2));

    // The timer's scan still finds a keyboard that comes, without any event.
    addKeyboard(tree);
    Responder keyboard(tree.peer(3), kModel505B);
    ASSERT_TRUE(window.waitFor(testing::kConnectedIcon));
    watch.stop();
}

}  // namespace
}  // namespace quillmar
