// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The device watch over the hidraw backend, on a made-up sysfs tree whose keyboard nodes are
// answered by the simulated keyboard's firmware: what the program does on a real machine, short
// of the kernel.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "device/device_watch.h"
#include "device/hid/hidraw_backend.h"
#include "sim/keyboard_firmware.h"
#include "tests/device/recording_keyboard_events.h"
#include "tests/device/recording_pause.h"
#include "tests/hid/fake_hidraw_tree.h"
#include "tests/hid/report_descriptors.h"

namespace quillmar {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_hidraw::FakeHidrawTree;
using testing::DesktopEvent;
using testing::RecordingKeyboardEvents;
using testing::RecordingPause;

constexpr const char* kKeyboard505B = "0003:0000320F:0000505B";
constexpr auto kProbe = 100ms;
constexpr auto kScan = 1000ms;

// Answers the command reports written to one node with the simulated firmware, from its own
// thread, until destroyed.
class FirmwareResponder {
public:
    FirmwareResponder(int peer, const KeyboardModel& model) : peer_(peer), firmware_(model) {
        if (::pipe(wake_) != 0) {
            throw std::runtime_error("pipe failed");
        }
        thread_ = std::thread([this] { run(); });
    }
    ~FirmwareResponder() {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(wake_[1], &byte, 1);
        thread_.join();
        ::close(wake_[0]);
        ::close(wake_[1]);
    }
    sim::FirmwareMemory memory() {
        std::lock_guard lock(mutex_);
        return firmware_.memory();
    }
    int reportsAnswered() {
        std::lock_guard lock(mutex_);
        return answered_;
    }

private:
    void run() {
        for (;;) {
            pollfd fds[2] = {{wake_[0], POLLIN, 0}, {peer_, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 || (fds[0].revents & POLLIN) != 0 ||
                (fds[1].revents & (POLLHUP | POLLERR)) != 0) {
                return;
            }
            sim::Frame request{};
            const ssize_t count = ::recv(peer_, request.data(), request.size(), MSG_DONTWAIT);
            if (count != static_cast<ssize_t>(request.size())) {
                continue;  // not a whole report: a keyboard ignores it
            }
            std::optional<sim::Frame> reply;
            {
                std::lock_guard lock(mutex_);
                reply = firmware_.handle(request);
                ++answered_;
            }
            if (reply) {
                ::send(peer_, reply->data(), reply->size(), MSG_NOSIGNAL);
            }
        }
    }

    int peer_;
    int wake_[2]{-1, -1};
    std::mutex mutex_;
    sim::KeyboardFirmware firmware_;
    int answered_ = 0;
    std::thread thread_;
};

// Makes the hidraw class unreadable (a file where its folder was) and puts it back.
class BrokenClassFolder {
public:
    explicit BrokenClassFolder(const fs::path& sysfs)
        : folder_(sysfs / "class" / "hidraw"), away_(sysfs / "class" / "hidraw.away") {}
    void breakIt() {
        fs::rename(folder_, away_);
        std::ofstream(folder_) << "not a folder";
    }
    void mend() {
        fs::remove(folder_);
        fs::rename(away_, folder_);
    }

private:
    fs::path folder_;
    fs::path away_;
};

TEST(DeviceWatchOverHidraw, FindsTheKeyboardPastABrokenNodeAfterTheListingFailedAndSeesItGo) {
    FakeHidrawTree tree;
    // hidraw0: a node of the keyboard's vendor whose descriptor can't be read (an empty slot);
    // hidraw1: the keyboard's boot keyboard interface; hidraw2: its consumer control;
    // hidraw3: its configuration collection.
    std::vector<std::uint8_t> truncated = test_descriptors::kVendor;
    truncated.resize(truncated.size() - 5);
    tree.addNode({0, kKeyboard505B, truncated, ""});
    tree.addNode({1, kKeyboard505B, test_descriptors::kBootKeyboard, "0105"});
    tree.addNode({2, kKeyboard505B, test_descriptors::kConsumer, "0105"});
    tree.addNode({3, kKeyboard505B, test_descriptors::kVendor, "0105"});
    FirmwareResponder keyboard(tree.peer(3), kModel505B);

    BrokenClassFolder classFolder(tree.roots().sysfs);
    classFolder.breakIt();

    HidrawBackend backend = tree.backend();
    RecordingPause pauses;
    AppState app;
    RecordingKeyboardEvents window;
    DeviceWatchTimings timings;
    timings.pause = pauses.pause();
    DeviceWatch watch(backend, app, window, timings);
    watch.start();

    // Both threads met the failed listing and wait for their next scan, as with no keyboard.
    ASSERT_TRUE(pauses.waitForThreads(kScan, 2));
    EXPECT_TRUE(app.autoOpenDone);
    EXPECT_TRUE(window.events().empty());

    classFolder.mend();
    ASSERT_TRUE(window.waitFor(testing::kAttached)) << "hotplug ended with the listing";
    ASSERT_TRUE(window.waitFor(testing::kConnectedIcon));
    ASSERT_TRUE(pauses.waitForCount(kProbe, pauses.count(kProbe) + 1));
    EXPECT_EQ(window.count(testing::kOpenRequested), 0u) << "the first pass found no keyboard";
    EXPECT_TRUE(watch.connection().deviceConnected);
    EXPECT_EQ(watch.connection().keyTableSize, 512);
    // The connect read the table from the keyboard behind the node: 10 chunks and the info (the
    // initial probe, which met the failed listing, sent nothing).
    EXPECT_EQ(keyboard.reportsAnswered(), 10 + 1);
    const auto table = watch.defaultKeyTable();
    const auto expected = keyboard.memory().defaultKeyTable;
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), table.begin()));
    EXPECT_EQ(watch.currentProfile(), 0);

    // The keyboard's event reaches the window through the consumer collection's node.
    const std::uint8_t profileChanged[] = {0x03, 0x03, 0x04, 0x00, 0x00};
    ASSERT_EQ(::send(tree.peer(2), profileChanged, sizeof profileChanged, MSG_NOSIGNAL),
              static_cast<ssize_t>(sizeof profileChanged));
    EXPECT_TRUE(window.waitFor(testing::kProfileChangedEvent));

    // Unplugged between two probes: the node goes, the watch reports the removal.
    pauses.hold(kProbe);
    ASSERT_TRUE(pauses.waitUntilHeld());
    tree.removeNode(3);
    pauses.release();
    EXPECT_TRUE(window.waitFor(testing::kDetached));
    EXPECT_TRUE(window.waitFor(testing::kDisconnectedIcon));
    watch.stop();
    EXPECT_FALSE(watch.connection().deviceConnected);
}

}  // namespace
}  // namespace quillmar
