// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The lighting core against the simulated keyboard: the record's fields, the effect list, and the
// write groups of each panel action.
#include <gtest/gtest.h>

#include <atomic>

#include "device/command_set.h"
#include "device/connection_state.h"
#include "device/hid_device.h"
#include "device/transport.h"
#include "lighting/effect_list.h"
#include "lighting/lighting_readout.h"
#include "lighting/lighting_record.h"
#include "lighting/parameter_writes.h"
#include "sim/simulated_keyboard.h"

namespace quillmar::test {
namespace {

// Connects a simulated keyboard to the same device, transport and command-set types the program
// uses, so a test can inspect the reports sent. Members initialise in declaration order: keyboard,
// device and connection exist before transport and commands are constructed from them.
struct Link {
    Link()
        : keyboard(sim::SimOptions{}),
          device(keyboard),
          transport(device, connection.deviceConnected, TransportTimeouts{1000, 40, 4}),
          commands(transport, connection) {
        // The model is selected before the device is opened.
        connection.selectModel(kModel505B);
        connection.deviceConnected = device.open(keyboard.configPath(), true, true, true, false);
        // The trace starts empty, so sentOpcodes sees only the test's own reports.
        keyboard.trace().clear();
    }

    // The opcodes sent since the trace was last cleared.
    std::vector<std::uint8_t> sentOpcodes() {
        std::vector<std::uint8_t> opcodes;
        // Each sent report contributes only its byte at kOpcodeByte.
        for (const Report& report : keyboard.trace().sent()) {
            opcodes.push_back(report[kOpcodeByte]);
        }
        return opcodes;
    }

    sim::SimulatedKeyboard keyboard;
    HidDevice device;
    ConnectionState connection;
    Transport transport;
    CommandSet commands;
};

// The record layout: byte 0 is the effect, 1 brightness, 2 speed, 3 direction, 4 the multicolour
// flag (0x80 counts as set), 5 to 7 the colour, 15 the report rate and 17 the colour choice.
TEST(LightingRecord, FieldsComeFromTheirBytes) {
    LightingRecordBytes bytes{};
    bytes[0] = 12;
    bytes[1] = 20;
    bytes[2] = 3;
    bytes[3] = 255;
    bytes[4] = 0x80;
    bytes[5] = 0x12;
    bytes[6] = 0x34;
    bytes[7] = 0x56;
    bytes[15] = 2;
    bytes[17] = 3;
    const LightingRecord record = LightingRecord::fromBytes(bytes);
    EXPECT_EQ(record.effectCode, 12);
    EXPECT_EQ(record.brightness, 20);
    EXPECT_EQ(record.speed, 3);
    EXPECT_EQ(record.direction, 255);
    EXPECT_TRUE(record.multicolour);
    EXPECT_EQ(colourHex(record.colour), "123456");
    EXPECT_EQ(record.reportRate, 2);
    EXPECT_EQ(record.colourChoice, 3);
}

TEST(LightingRecord, AReportRateAboveThreeCountsAsThree) {
    LightingRecordBytes bytes{};
    bytes[kFieldReportRate] = 9;
    // A stored rate of 9 is clamped to 3 when read.
    EXPECT_EQ(LightingRecord::fromBytes(bytes).reportRate, 3);
}

TEST(LightingRecord, TheDefaultRecordIsEffectOneAtFullBrightnessInGreen) {
    const LightingRecord record = LightingRecord::fromBytes(defaultLightingRecord());
    EXPECT_EQ(record.effectCode, 1);
    EXPECT_EQ(record.brightness, 24);
    EXPECT_EQ(record.speed, 2);
    EXPECT_EQ(record.direction, 0);
    EXPECT_TRUE(record.multicolour);
    EXPECT_EQ(colourHex(record.colour), "00FF00");
    EXPECT_EQ(defaultLightingRecord()[8], 8);
    // Each profile's record is 32 bytes: slot 2, field 0 is 2*32+0=64, and slot 1's report rate is
    // 32+15=47.
    EXPECT_EQ(lightingFieldOffset(2, 0), 64);
    EXPECT_EQ(lightingFieldOffset(1, kFieldReportRate), 47);
}

// Slots start at device-info byte 12. The zero in byte 14 is skipped, giving 1, 5, 12, and an
// effect's position is its index in that list, or -1.
TEST(EffectList, NonEmptySlotsInSlotOrder) {
    std::array<std::uint8_t, kDeviceInfoSize> info{};
    info[12] = 1;
    info[13] = 5;
    info[15] = 12;
    const std::vector<std::uint8_t> effects = effectListOfDeviceInfo(info);
    EXPECT_EQ(effects, (std::vector<std::uint8_t>{1, 5, 12}));
    EXPECT_EQ(effectPosition(effects, 5), 1);
    EXPECT_EQ(effectPosition(effects, 12), 2);
    EXPECT_EQ(effectPosition(effects, 7), -1);
    // A short block reads as empty slots past its end.
    EXPECT_EQ(effectListOfDeviceInfo(std::span(info).first(14)), (std::vector<std::uint8_t>{1, 5}));
}

// Codes 0, 19 and 21 reach the default branch: they write nothing and have no settings. The first
// group also writes field 4 from the flag. The second group writes the effect byte alone, whatever
// the flag.
TEST(EffectWrites, EachEffectWritesWhatThePanelWritesOnSelection) {
    for (int code = 0; code <= 21; ++code) {
        const std::vector<FieldWrite> on = effectWrites(code, true);
        const std::vector<FieldWrite> off = effectWrites(code, false);
        switch (code) {
            case 1:
            case 2:
            case 3:
            case 5:
            case 7:
            case 8:
            case 9:
            case 13:
            case 14:
            case 15:
                EXPECT_EQ(
                    on, (std::vector<FieldWrite>{{0, {static_cast<std::uint8_t>(code)}}, {4, {1}}}))
                    << code;
                EXPECT_EQ(off[1], (FieldWrite{4, {0}})) << code;
                break;
            case 4:
            case 6:
            case 10:
            case 11:
            case 12:
            case 16:
            case 17:
            case 18:
            case 20:
                EXPECT_EQ(on, (std::vector<FieldWrite>{{0, {static_cast<std::uint8_t>(code)}}}))
                    << code;
                EXPECT_EQ(on, off) << code;
                break;
            default:
                EXPECT_TRUE(on.empty()) << code;
                EXPECT_FALSE(effectHasSettings(code)) << code;
        }
    }
}

// One colour makes two parameter writes inside a single begin/end pair. Slot 2 starts at 64, so
// field 4 (multicolour) becomes 0 and fields 5 to 7 take the RGB bytes.
TEST(FieldGroup, AColourTurnsMulticolourOffInTheSameGroup) {
    Link link;
    ASSERT_TRUE(link.connection.deviceConnected);
    const std::vector<FieldWrite> writes = colourWrites(RgbColour{0x10, 0x20, 0x30});
    EXPECT_EQ(writeFieldGroup(link.commands, 2, writes), kSuccess);
    EXPECT_EQ(link.sentOpcodes(), (std::vector<std::uint8_t>{kOpBeginConfig, kOpWriteParameters,
                                                             kOpWriteParameters, kOpEndConfig}));
    const auto parameters = link.keyboard.memory().parameters;
    EXPECT_EQ(parameters[64 + 4], 0);
    EXPECT_EQ(parameters[64 + 5], 0x10);
    EXPECT_EQ(parameters[64 + 6], 0x20);
    EXPECT_EQ(parameters[64 + 7], 0x30);
    // Profile 0 and 1 keep their records.
    EXPECT_EQ(parameters[4], 0xFF);
    EXPECT_EQ(parameters[32 + 5], 0x00);
}

TEST(FieldGroup, SingleFieldWritesLandAtTheirOffsets) {
    Link link;
    struct Case {
        std::vector<FieldWrite> writes;
        int slot;
        std::size_t offset;
        std::uint8_t value;
    };
    // The offset is slot*32 plus the field. For example, speed in slot 1 is 32+2=34, direction in
    // slot 2 is 64+3=67 and the report rate in slot 3 is 96+15=111.
    const std::vector<Case> cases{
        {brightnessWrites(7), 0, 1, 7},     {speedWrites(4), 1, 34, 4},
        {directionWrites(255), 2, 67, 255}, {multicolourWrites(false), 1, 36, 0},
        {colourChoiceWrites(2), 0, 17, 2},  {reportRateWrites(3), 1, 47, 3},
        {reportRateWrites(2), 3, 111, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(writeFieldGroup(link.commands, c.slot, c.writes), kSuccess);
        EXPECT_EQ(link.keyboard.memory().parameters[c.offset], c.value) << c.offset;
    }
}

// Only slots 0 to 3 are accepted, and an empty write list fails the same way. In every one of
// these cases nothing is sent.
TEST(FieldGroup, NothingIsSentForASlotOutsideTheParameterArea) {
    Link link;
    EXPECT_EQ(writeFieldGroup(link.commands, 4, brightnessWrites(3)), kBadProfile);
    EXPECT_EQ(writeFieldGroup(link.commands, -1, brightnessWrites(3)), kBadProfile);
    EXPECT_EQ(writeFieldGroup(link.commands, 0, {}), kBadProfile);
    EXPECT_TRUE(link.sentOpcodes().empty());
}

// The first report passes and the next reply is an error. The group returns that status and still
// ends with EndConfig.
TEST(FieldGroup, AWriteTheKeyboardRefusesIsTheGroupsResult) {
    Link link;
    sim::FaultPlan plan;
    plan.skipReports = 1;  // BeginConfig passes
    plan.errorReplies = 1;
    link.keyboard.setFaultPlan(plan);
    EXPECT_EQ(writeFieldGroup(link.commands, 0, brightnessWrites(3)), kStatusError);
    EXPECT_EQ(link.sentOpcodes().back(), kOpEndConfig);
}

TEST(Readout, DeviceInfoThenTheFourRecordsInOneGroup) {
    Link link;
    // Slot 1 gets effect 6 first so the readout has a non-default record to find. The trace is
    // then cleared so only the readout's reports are compared.
    ASSERT_EQ(writeFieldGroup(link.commands, 1, effectWrites(6, false)), kSuccess);
    link.keyboard.trace().clear();
    const std::optional<LightingReadout> readout = readLightingRecords(link.commands);
    ASSERT_TRUE(readout);
    EXPECT_TRUE(readout->recordsRead);
    // The device-info read comes before the config group; the four record reads happen inside it.
    EXPECT_EQ(link.sentOpcodes(),
              (std::vector<std::uint8_t>{kOpReadDeviceInfo, kOpBeginConfig, kOpReadParameters,
                                         kOpReadParameters, kOpReadParameters, kOpReadParameters,
                                         kOpEndConfig}));
    EXPECT_EQ(readout->activeProfile(), 0);
    EXPECT_EQ(readout->macroSpace(), 255 * 128);
    EXPECT_EQ(readout->effects.size(), 20u);
    EXPECT_EQ(readout->record(0).effectCode, 1);
    EXPECT_EQ(readout->record(1).effectCode, 6);
    EXPECT_EQ(readout->record(3).brightness, 24);
}

// The first reply is an error, so the device-info read fails and no config group follows.
TEST(Readout, NothingMoreIsSentWhenTheDeviceInfoCannotBeRead) {
    Link link;
    sim::FaultPlan plan;
    plan.errorReplies = 1;
    link.keyboard.setFaultPlan(plan);
    EXPECT_FALSE(readLightingRecords(link.commands));
    EXPECT_EQ(link.sentOpcodes(), std::vector<std::uint8_t>{kOpReadDeviceInfo});
}

}  // namespace
}  // namespace quillmar::test
