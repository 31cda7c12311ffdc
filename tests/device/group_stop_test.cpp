// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A stop (shutdown) that comes in the middle of a command group: the group goes on to its
// EndConfig while the keyboard answers, and is given up at the first attempt without a reply
// when it stops answering. Outside a group a stop ends the sequence at once, as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "device/command_set.h"
#include "device/connection_state.h"
#include "device/hid_device.h"
#include "device/transport.h"
#include "hooked_backend.h"
#include "recording_backend.h"
#include "recording_pause.h"
#include "sim/simulated_keyboard.h"

namespace quillmar {
namespace {

using namespace std::chrono_literals;
using testing::HookedBackend;
using testing::RecordingBackend;
using testing::RecordingPause;
using testing::TransferRecord;

constexpr TransportTimeouts kTimeouts{1000, 40, 4};
// BeginConfig, 583 reports of macro area (32640 bytes), 3 x 10 of key tables, EndConfig.
constexpr std::size_t kMacroReports = (32640 + 55) / 56;
constexpr std::size_t kGroupReports = 1 + kMacroReports + 3 * 10 + 1;
// The stop comes in the middle of the macro area.
constexpr int kStopAtReport = 300;

struct GroupLink {
    explicit GroupLink(TransportTimeouts timeouts = kTimeouts)
        : hooked(keyboard),
          recorder(hooked),
          device(recorder),
          transport(device, connection.deviceConnected, timeouts),
          commands(transport, connection, pauses.pause()) {
        connection.selectModel(kModel505B);
        connection.deviceConnected = device.open(keyboard.configPath(), true, true, true, false);
        keyboard.trace().clear();
    }

    sim::SimulatedKeyboard keyboard;
    HookedBackend hooked;
    RecordingBackend recorder;
    HidDevice device;
    ConnectionState connection;
    RecordingPause pauses;
    Transport transport;
    CommandSet commands;
};

std::vector<std::uint8_t> pattern(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7 + i / 251);
    }
    return bytes;
}

struct GroupData {
    std::vector<std::uint8_t> macros = pattern(32640, 0x11);
    std::vector<std::vector<std::uint8_t>> tables{pattern(512, 0x21), pattern(512, 0x42),
                                                  pattern(512, 0x63)};
};

struct GroupResults {
    int begin = 0;
    int macros = 0;
    std::vector<int> tables;
    int end = 0;
};

// The large group Apply and restore send: the macro area and the key tables of profiles 0..2.
GroupResults sendLargeGroup(CommandSet& commands, const GroupData& data) {
    GroupResults results;
    results.begin = commands.BeginConfig();
    results.macros = commands.WriteMacroArea(data.macros, data.macros.size());
    for (int profile = 0; profile < 3; ++profile) {
        results.tables.push_back(
            commands.WriteKeyTable(data.tables[static_cast<std::size_t>(profile)], profile));
    }
    results.end = commands.EndConfig();
    return results;
}

std::uint8_t lastSentOpcode(sim::SimulatedKeyboard& keyboard) {
    const auto sent = keyboard.trace().sent();
    return sent.empty() ? 0 : sent.back()[kOpcodeByte];
}

void expectWholeGroupStored(sim::SimulatedKeyboard& keyboard, const GroupData& data) {
    const sim::FirmwareMemory memory = keyboard.memory();
    EXPECT_EQ(memory.macroArea, data.macros) << "the macro area is not the one sent";
    for (std::size_t profile = 0; profile < 3; ++profile) {
        const std::vector<std::uint8_t> stored(
            memory.keyTables.begin() + static_cast<long>(512 * profile),
            memory.keyTables.begin() + static_cast<long>(512 * (profile + 1)));
        EXPECT_EQ(stored, data.tables[profile]) << "key table of profile " << profile;
    }
    EXPECT_FALSE(keyboard.inConfigGroup()) << "the keyboard stayed in configuration mode";
}

TEST(GroupStop, AStopInsideAGroupOfAHealthyKeyboardLetsTheGroupEndWithEndConfig) {
    GroupLink link;
    const GroupData data;
    link.hooked.onConfigurationWrite([&link](int n, std::span<const std::uint8_t>) {
        if (n == kStopAtReport) {
            link.transport.stop();
        }
    });
    const GroupResults results = sendLargeGroup(link.commands, data);

    EXPECT_EQ(results.begin, kSuccess);
    EXPECT_EQ(results.macros, kSuccess);
    EXPECT_EQ(results.tables, (std::vector<int>{kSuccess, kSuccess, kSuccess}));
    EXPECT_EQ(results.end, kSuccess);
    EXPECT_EQ(link.keyboard.trace().sent().size(), kGroupReports);
    EXPECT_EQ(lastSentOpcode(link.keyboard), kOpEndConfig);
    expectWholeGroupStored(link.keyboard, data);

    // After the group the stop applies: nothing more is sent.
    EXPECT_TRUE(link.transport.stopping());
    std::array<std::uint8_t, kDeviceInfoSize> info{};
    EXPECT_EQ(link.commands.ReadDeviceInfo(info), kNoReply);
    EXPECT_EQ(link.commands.BeginConfig(), kNoReply);
    EXPECT_EQ(link.commands.EndConfig(), kNoReply);
    EXPECT_EQ(link.keyboard.trace().sent().size(), kGroupReports);
}

struct SilenceCase {
    const char* name;
    sim::FaultPlan fault;
    int macroResult;
    std::size_t reportsSent;  // as the keyboard saw them
};

TEST(GroupStop, AKeyboardThatStopsAnsweringInsideAGroupIsGivenUpAtTheNextReport) {
    const SilenceCase cases[] = {
        {"no reply", {.dropReplies = 1'000'000}, kNoReply, kStopAtReport},
        {"write fails", {.failWrites = 1'000'000}, kWriteFailed, kStopAtReport - 1},
    };
    for (const SilenceCase& c : cases) {
        GroupLink link;
        const GroupData data;
        link.hooked.onConfigurationWrite([&](int n, std::span<const std::uint8_t>) {
            if (n == kStopAtReport) {
                link.transport.stop();
                link.keyboard.setFaultPlan(c.fault);  // from this report on
            }
        });
        const GroupResults results = sendLargeGroup(link.commands, data);

        EXPECT_EQ(results.begin, kSuccess) << c.name;
        EXPECT_EQ(results.macros, c.macroResult) << c.name;
        EXPECT_EQ(results.tables, (std::vector<int>{kNoReply, kNoReply, kNoReply})) << c.name;
        EXPECT_EQ(results.end, kNoReply) << c.name;
        // The report that got no answer was written once, and nothing after it.
        EXPECT_EQ(link.hooked.configurationWrites(), kStopAtReport) << c.name;
        EXPECT_EQ(link.keyboard.trace().sent().size(), c.reportsSent) << c.name;
        EXPECT_EQ(lastSentOpcode(link.keyboard), kOpWriteMacroArea) << c.name;
        EXPECT_TRUE(link.transport.stopping()) << c.name;
        // Every report before the stop had one write and one read; the last one no second try.
        const auto transfers = link.recorder.transfers();
        const auto reads = static_cast<int>(std::count(transfers.begin(), transfers.end(),
                                                       TransferRecord{TransferRecord::Read, 40}));
        EXPECT_EQ(reads, c.fault.dropReplies > 0 ? kStopAtReport : kStopAtReport - 1) << c.name;
        // The shutdown's wait for the group ends at once.
        link.transport.waitForGroupEnd();
    }
}

TEST(GroupStop, AStopOutsideAGroupEndsTheSequenceAtOnce) {
    GroupLink link;
    const GroupData data;
    link.transport.stop();
    const GroupResults results = sendLargeGroup(link.commands, data);
    EXPECT_EQ(results.begin, kNoReply);
    EXPECT_EQ(results.macros, kNoReply);
    EXPECT_EQ(results.end, kNoReply);
    EXPECT_TRUE(link.keyboard.trace().sent().empty());
    EXPECT_FALSE(link.transport.insideGroup());
}

TEST(GroupStop, AStopBetweenTwoGroupsLetsTheFirstBeAndSendsNothingOfTheSecond) {
    GroupLink link;
    const std::array<std::uint8_t, 1> rate{2};
    ASSERT_EQ(link.commands.BeginConfig(), kSuccess);
    ASSERT_EQ(link.commands.WriteParameters(rate, 1, 0x2F), kSuccess);
    ASSERT_EQ(link.commands.EndConfig(), kSuccess);
    link.transport.stop();
    EXPECT_EQ(link.commands.BeginConfig(), kNoReply);
    EXPECT_EQ(link.commands.WriteParameters(rate, 1, 0x4F), kNoReply);
    EXPECT_EQ(link.commands.EndConfig(), kNoReply);
    EXPECT_EQ(link.keyboard.trace().sent().size(), 3u);
    EXPECT_EQ(link.keyboard.memory().parameters[0x4F],
              sim::factoryMemory(kModel505B).parameters[0x4F]);
}

TEST(GroupStop, ANestedGroupKeepsTheOuterGroupGoingToItsOwnEndConfig) {
    // The lighting read sends the key colour table as a group inside its own group.
    GroupLink link;
    const std::array<std::uint8_t, 3> red{0xFF, 0, 0};
    std::array<std::uint8_t, 56> record{};
    link.hooked.onConfigurationWrite([&link](int n, std::span<const std::uint8_t>) {
        if (n == 3) {  // the inner group's first write
            link.transport.stop();
        }
    });
    EXPECT_EQ(link.commands.BeginConfig(), kSuccess);
    EXPECT_EQ(link.commands.BeginConfig(), kSuccess);
    EXPECT_EQ(link.commands.WriteKeyColors(red, 3, 0, 0), kSuccess);
    EXPECT_EQ(link.commands.EndConfig(), kSuccess);
    EXPECT_TRUE(link.transport.insideGroup());
    EXPECT_FALSE(link.transport.stopping());
    EXPECT_EQ(link.commands.ReadParameters(record, 56, 0), kSuccess);
    EXPECT_EQ(link.commands.EndConfig(), kSuccess);
    EXPECT_TRUE(link.transport.stopping());
    EXPECT_EQ(link.keyboard.trace().sent().size(), 6u);
    EXPECT_EQ(lastSentOpcode(link.keyboard), kOpEndConfig);
}

TEST(GroupStop, TheShutdownsWaitEndsWhenTheGroupHasSentItsEndConfig) {
    GroupLink link;
    const GroupData data;
    std::promise<void> reached;
    link.hooked.onConfigurationWrite([&](int n, std::span<const std::uint8_t>) {
        if (n != kStopAtReport) {
            return;
        }
        reached.set_value();
        // The group goes on only once the stop has been asked for, so it is asked mid-group.
        const auto bound = std::chrono::steady_clock::now() + 20s;
        while (!link.transport.stopRequested() && std::chrono::steady_clock::now() < bound) {
            std::this_thread::sleep_for(1ms);
        }
    });
    auto group =
        std::async(std::launch::async, [&] { return sendLargeGroup(link.commands, data); });
    ASSERT_EQ(reached.get_future().wait_for(20s), std::future_status::ready);
    link.transport.stop();
    link.transport.waitForGroupEnd();
    // The wait ended with the group: its EndConfig was sent and the tables are whole.
    EXPECT_EQ(link.keyboard.trace().sent().size(), kGroupReports);
    EXPECT_EQ(lastSentOpcode(link.keyboard), kOpEndConfig);
    expectWholeGroupStored(link.keyboard, data);
    const GroupResults results = group.get();
    EXPECT_EQ(results.end, kSuccess);
}

TEST(GroupStop, AGroupLeftWithoutItsEndConfigDoesNotHoldTheShutdown) {
    GroupLink link(TransportTimeouts{50, 40, 4});
    ASSERT_EQ(link.commands.BeginConfig(), kSuccess);
    link.transport.stop();
    EXPECT_FALSE(link.transport.stopping());
    link.transport.waitForGroupEnd();  // gives up once nothing is sent for longer than an attempt
    EXPECT_TRUE(link.transport.stopping());
    std::array<std::uint8_t, kDeviceInfoSize> info{};
    EXPECT_EQ(link.commands.ReadDeviceInfo(info), kNoReply);
    EXPECT_EQ(link.keyboard.trace().sent().size(), 1u);
}

TEST(GroupStop, ResumeClearsTheStop) {
    GroupLink link;
    link.transport.stop();
    EXPECT_TRUE(link.transport.stopRequested());
    link.transport.resume();
    EXPECT_FALSE(link.transport.stopRequested());
    EXPECT_FALSE(link.transport.stopping());
    ASSERT_TRUE(link.device.open(link.keyboard.configPath(), true, true, true, false));
    std::array<std::uint8_t, kDeviceInfoSize> info{};
    EXPECT_EQ(link.commands.ReadDeviceInfo(info), kSuccess);
}

}  // namespace
}  // namespace quillmar
