// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/hid_device.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <tuple>

#include "device/keyboard_models.h"
#include "sim/simulated_keyboard.h"

namespace quillmar {
namespace {

using namespace std::chrono_literals;

// nextPath yields nothing until enumerate builds the list, then one path per call until the list
// runs out. A second enumerate starts again from the first path, and freePathList drops the list
// so nextPath is empty once more.
TEST(HidDevice, EnumeratesEveryInterfaceInOrderAndForgetsThemWhenFreed) {
    sim::SimulatedKeyboard keyboard;
    HidDevice device(keyboard);
    EXPECT_FALSE(device.nextPath()) << "no list before enumerate";
    ASSERT_TRUE(device.enumerate());
    std::vector<std::string> paths;
    // The loop ends at the first empty result, so paths holds the whole list in the order nextPath
    // gave it.
    while (auto path = device.nextPath()) {
        paths.push_back(*path);
    }
    // Four interfaces are listed, and the first three are matched to the simulated keyboard's
    // paths by position.
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(paths[0], keyboard.keyboardPath());
    EXPECT_EQ(paths[1], keyboard.eventPath());
    EXPECT_EQ(paths[2], keyboard.configPath());
    EXPECT_FALSE(device.nextPath());
    ASSERT_TRUE(device.enumerate());
    EXPECT_EQ(device.nextPath(), paths[0]) << "enumerate resets the cursor";
    device.freePathList();
    EXPECT_FALSE(device.nextPath());
}

// One row of the capabilities test: the path to open, and the usage and report byte lengths its
// capabilities must show.
struct CollectionCase {
    const char* name;
    std::string path;
    std::uint16_t usagePage;
    std::uint16_t usage;
    std::uint16_t inputLength;
    std::uint16_t outputLength;
};

TEST(HidDevice, OpenReportsEachCollectionsCapabilities) {
    sim::SimulatedKeyboard keyboard;
    HidDevice device(keyboard);
    const CollectionCase cases[] = {
        {"configuration", keyboard.configPath(), kConfigUsagePage, kConfigUsage, 64, 64},
        {"events", keyboard.eventPath(), kEventUsagePage, kEventUsage, 3, 0},
        {"keyboard", keyboard.keyboardPath(), 0x01, 0x06, 9, 2},
    };
    // The same object is opened once per row with no close in between, so each open has to replace
    // the previous collection's attributes, capabilities and input buffer.
    for (const CollectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(device.open(c.path, true, true, true, false));
        EXPECT_EQ(device.attributes().vendorId, 0x320F);
        EXPECT_EQ(device.attributes().productId, 0x505B);
        EXPECT_EQ(device.capabilities().usagePage, c.usagePage);
        EXPECT_EQ(device.capabilities().usage, c.usage);
        EXPECT_EQ(device.capabilities().inputReportByteLength, c.inputLength);
        EXPECT_EQ(device.capabilities().outputReportByteLength, c.outputLength);
        // The input buffer is sized to the collection's input report length, for example 64 bytes
        // for configuration and 3 for events.
        EXPECT_EQ(device.inputReportBuffer().size(), c.inputLength);
        EXPECT_EQ(device.devicePath(), c.path);
    }
}

// Once the keyboard is unplugged, both probe and a reopen of the same path fail, and the failed
// open leaves nothing open behind it.
TEST(HidDevice, OpenFailsForAnAbsentKeyboardAndLeavesTheObjectClosed) {
    sim::SimulatedKeyboard keyboard;
    HidDevice device(keyboard);
    const std::string path = keyboard.configPath();
    ASSERT_TRUE(device.open(path, true, true, true, false));
    keyboard.unplug();
    EXPECT_FALSE(device.probe());
    EXPECT_FALSE(device.open(path, true, true, true, false));
    EXPECT_FALSE(device.isOpen());
    std::uint8_t buffer[64]{};
    // This starts at 7 so the check below shows that a failed read sets it back to 0.
    std::size_t transferred = 7;
    EXPECT_FALSE(device.readReport(buffer, &transferred, 0));
    EXPECT_EQ(transferred, 0u);
}

TEST(HidDevice, AReadWithoutTimeLimitEndsWhenAnotherThreadCloses) {
    sim::SimulatedKeyboard keyboard;
    HidDevice device(keyboard);
    ASSERT_TRUE(device.open(keyboard.eventPath(), true, false, true, false));
    // This is set just before close(). The reader loads it only after readReport returns, so true
    // shows the read stayed blocked until the close began.
    std::atomic<bool> closed{false};
    auto reader = std::async(std::launch::async, [&device, &closed] {
        std::uint8_t buffer[3]{};
        std::size_t transferred = 5;
        const bool ok = device.readReport(buffer, &transferred, kHidInfinite);
        return std::make_tuple(ok, transferred, closed.load());
    });
    // Without this wait the close could come before the read starts, and the test would not show
    // that a blocked read is woken.
    ASSERT_TRUE(keyboard.waitForWaitingReads(1, 10s)) << "the read must wait";
    closed = true;
    device.close();
    ASSERT_EQ(reader.wait_for(10s), std::future_status::ready);
    const auto [ok, transferred, afterClose] = reader.get();
    EXPECT_FALSE(ok);
    EXPECT_EQ(transferred, 0u);
    EXPECT_TRUE(afterClose) << "the read ended before the close";
}

TEST(HidDevice, AReadOnlyObjectDoesNotWrite) {
    sim::SimulatedKeyboard keyboard;
    HidDevice device(keyboard);
    ASSERT_TRUE(device.open(keyboard.configPath(), true, false, true, false));
    std::uint8_t report[64]{4};
    // The open above differs from the writable opens only in its second flag. The first byte, 4,
    // is the configuration collection's report id, yet the write fails and the keyboard's trace
    // stays empty.
    EXPECT_FALSE(device.writeReport(report, nullptr, 100));
    EXPECT_TRUE(keyboard.trace().sent().empty());
}

TEST(HidDevice, EventReportsDecodeToTheirFirstUsage) {
    sim::SimulatedKeyboard keyboard;
    HidDevice device(keyboard);
    ASSERT_TRUE(device.open(keyboard.eventPath(), true, false, true, false));
    ASSERT_FALSE(device.inputDataItems().empty());
    // The simulated keyboard queues an event report for the profile shortcut, which the read below
    // picks up within 1000 ms.
    keyboard.pressProfileShortcut(1);

    auto& buffer = device.inputReportBuffer();
    std::size_t transferred = 0;
    ASSERT_TRUE(device.readReport(buffer, &transferred, 1000));
    ASSERT_TRUE(device.unpackInputReport(buffer));
    // The first decoded item is a button item with its data set, and its first usage is the
    // profile change event.
    const HidDataItem& first = device.inputDataItems().front();
    EXPECT_TRUE(first.isButtonData);
    EXPECT_TRUE(first.isDataSet);
    EXPECT_EQ(first.usageList.at(0), sim::kEventProfileChanged);
    EXPECT_EQ(keyboard.memory().deviceInfo[10], 1);

    // The release report that follows has no usage on.
    ASSERT_TRUE(device.readReport(buffer, &transferred, 1000));
    ASSERT_TRUE(device.unpackInputReport(buffer));
    EXPECT_EQ(device.inputDataItems().front().usageList.at(0), 0);
}

}  // namespace
}  // namespace quillmar
