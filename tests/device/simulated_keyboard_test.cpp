#include "sim/simulated_keyboard.h"

#include <gtest/gtest.h>

#include <set>

#include "device/hid_path.h"
#include "sim/default_key_table.h"
#include "sim_link.h"

namespace quillmar {
namespace {

using testing::SimLink;

TEST(SimulatedKeyboard, PathsCarryTheModelsIdentifiers) {
    for (const KeyboardModel& model : {kModel7903, kModel505B}) {
        sim::SimulatedKeyboard keyboard(sim::SimOptions{.model = model});
        std::vector<std::string> paths;
        ASSERT_TRUE(keyboard.listPaths(paths));
        ASSERT_EQ(paths.size(), 4u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(vendorIdOfPath(paths[i]), model.vendorId) << paths[i];
            EXPECT_EQ(productIdOfPath(paths[i]), model.productId) << paths[i];
        }
        EXPECT_FALSE(findKeyboardModel(vendorIdOfPath(paths[3]), productIdOfPath(paths[3])))
            << "the mouse beside the keyboard is of another vendor";
    }
}

TEST(SimulatedKeyboard, FactoryMemoryFollowsTheModel) {
    for (const KeyboardModel& model : {kModel7903, kModel505B}) {
        const sim::FirmwareMemory memory = sim::factoryMemory(model);
        const auto size = static_cast<std::size_t>(model.keyTableSize);
        EXPECT_EQ(memory.defaultKeyTable.size(), size);
        EXPECT_EQ(memory.keyTables.size(), 3 * size);
        EXPECT_EQ(memory.macroArea.size(), memory.deviceInfo[11] * 128u);
        EXPECT_EQ(memory.macroArea[0], 0xAA);
        EXPECT_EQ(memory.macroArea[1], 0x55);
        EXPECT_EQ(memory.deviceInfo[12], 1);  // first effect slot
    }
    // The first 64 entries are the table the program has built in.
    const auto& table = sim::factoryDefaultKeyTable();
    EXPECT_EQ(table[3 * 8 + 2], 0x29);   // Esc
    EXPECT_EQ(table[3 * 53], 0x05);      // entry 53: 05 02 02
    EXPECT_EQ(table[3 * 63 + 2], 0x00);  // entry 63 is empty
}

TEST(SimulatedKeyboard, EveryKeyOfTheKeyboardHasOneDefaultPosition) {
    const auto& table = sim::factoryDefaultKeyTable();
    std::set<std::pair<int, int>> seen;
    int keys = 0;
    for (std::size_t p = 0; p < 128; ++p) {
        const int kind = table[3 * p];
        if (kind != 2) {
            continue;
        }
        ++keys;
        EXPECT_TRUE(seen.insert({table[3 * p + 1], table[3 * p + 2]}).second)
            << "position " << p << " repeats a key";
    }
    EXPECT_EQ(keys, 105);
    for (std::size_t p = 124; p < 128; ++p) {
        EXPECT_EQ(table[3 * p], 0) << "positions beyond the 126-key controller stay empty";
    }
}

TEST(SimulatedKeyboard, RemovalAndReplugAtANewPath) {
    SimLink link;
    const std::string oldPath = link.keyboard.configPath();
    link.keyboard.setFaultPlan({.removeAfterReports = 1, .replugAtNewPath = true});
    EXPECT_EQ(link.commands.BeginConfig(), kWriteFailed);
    EXPECT_TRUE(link.keyboard.pluggedIn());
    EXPECT_NE(link.keyboard.configPath(), oldPath);
    EXPECT_FALSE(link.keyboard.probe(oldPath));
    EXPECT_FALSE(link.device.probe());
    // The old handle stays dead; a new open at the new path works.
    ASSERT_TRUE(link.device.open(link.keyboard.configPath(), true, true, true, false));
    EXPECT_EQ(link.commands.BeginConfig(), kSuccess);
}

TEST(SimulatedKeyboard, UnplugAndPlugAtTheSamePath) {
    SimLink link;
    link.keyboard.unplug();
    std::vector<std::string> paths;
    ASSERT_TRUE(link.keyboard.listPaths(paths));
    EXPECT_EQ(paths.size(), 1u) << "only the other vendor's mouse is left";
    EXPECT_EQ(link.commands.DeviceTest(), kWriteFailed);
    link.keyboard.plug();
    EXPECT_TRUE(link.device.probe());
    EXPECT_EQ(link.commands.DeviceTest(), kWriteFailed) << "a handle from before is dead";
    ASSERT_TRUE(link.device.open(link.keyboard.configPath(), true, true, true, false));
    EXPECT_EQ(link.commands.DeviceTest(), kSuccess);
}

TEST(SimulatedKeyboard, BrightnessShortcutChangesTheActiveProfilesRecordAndReportsIt) {
    sim::SimulatedKeyboard keyboard;
    HidDevice events(keyboard);
    ASSERT_TRUE(events.open(keyboard.eventPath(), true, false, true, false));
    const std::uint8_t before = keyboard.memory().parameters[1];
    keyboard.pressBrightnessShortcut(-2);
    EXPECT_EQ(keyboard.memory().parameters[1], before - 2);
    auto& buffer = events.inputReportBuffer();
    ASSERT_TRUE(events.readReport(buffer, nullptr, 1000));
    ASSERT_TRUE(events.unpackInputReport(buffer));
    EXPECT_EQ(events.inputDataItems().front().usageList.at(0), sim::kEventLightingChanged);
}

TEST(SimulatedKeyboard, NoProfileShortcutReportsTheNoProfileEvent) {
    sim::SimulatedKeyboard keyboard;
    HidDevice events(keyboard);
    ASSERT_TRUE(events.open(keyboard.eventPath(), true, false, true, false));
    keyboard.pressProfileShortcut(3);
    EXPECT_EQ(keyboard.memory().deviceInfo[10], 3);
    auto& buffer = events.inputReportBuffer();
    ASSERT_TRUE(events.readReport(buffer, nullptr, 1000));
    ASSERT_TRUE(events.unpackInputReport(buffer));
    EXPECT_EQ(events.inputDataItems().front().usageList.at(0), sim::kEventNoProfile);
}

TEST(SimulatedKeyboard, OutOfRangeAddressesAreRejected) {
    SimLink link(kModel7903);
    Report report = makeCommandReport(0x07, 56, 3 * 378 - 10);  // runs past the last table
    setReportChecksum(report);
    Report reply{};
    std::size_t received = 0;
    ASSERT_EQ(link.transport.exchange(report, reply, received), kSuccess);
    EXPECT_EQ(replyStatus(reply), kStatusError);
    Report unknown = makeCommandReport(0x42, 0, 0);
    setReportChecksum(unknown);
    ASSERT_EQ(link.transport.exchange(unknown, reply, received), kSuccess);
    EXPECT_EQ(replyStatus(reply), kStatusError);
}

}  // namespace
}  // namespace quillmar
