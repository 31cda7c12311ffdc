// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/simulated_keyboard.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <future>
#include <set>
#include <stop_token>

#include "device/device_watch.h"
#include "device/hid_path.h"
#include "sim/command_frame.h"
#include "sim/default_key_table.h"
#include "sim_link.h"

namespace quillmar {
namespace {

using namespace std::chrono_literals;
using testing::SimLink;

// Three bytes of a key table at a position.
std::array<std::uint8_t, 3> entryAt(const std::array<std::uint8_t, 512>& table, int position) {
    // Position p maps to bytes 3p to 3p+2, so position 8 reads bytes 24, 25 and 26. Positions
    // above 169 would index past the 512-byte table, since 3 × 170 = 510 leaves only two spare
    // bytes.
    const auto at = static_cast<std::size_t>(3 * position);
    return {table[at], table[at + 1], table[at + 2]};
}

// Both models are checked, because the path text is what carries the vendor and product ids back
// out through vendorIdOfPath and productIdOfPath.
TEST(SimulatedKeyboard, PathsCarryTheModelsIdentifiers) {
    for (const KeyboardModel& model : {kModel7903, kModel505B}) {
        sim::SimulatedKeyboard keyboard(sim::SimOptions{.model = model});
        std::vector<std::string> paths;
        ASSERT_TRUE(keyboard.listPaths(paths));
        // Exactly four paths are expected. Only the first three are checked against the model; the
        // fourth must match no known model at all.
        ASSERT_EQ(paths.size(), 4u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(vendorIdOfPath(paths[i]), model.vendorId) << paths[i];
            EXPECT_EQ(productIdOfPath(paths[i]), model.productId) << paths[i];
        }
        EXPECT_FALSE(findKeyboardModel(vendorIdOfPath(paths[3]), productIdOfPath(paths[3])))
            << "the mouse beside the keyboard is of another vendor";
    }
}

// Every size here follows from model.keyTableSize: one default table, and three tables in
// keyTables. The macro area is deviceInfo[11] blocks of 128 bytes, so a value of 2 there would
// mean 256 bytes.
TEST(SimulatedKeyboard, FactoryMemoryFollowsTheModel) {
    for (const KeyboardModel& model : {kModel7903, kModel505B}) {
        const sim::FirmwareMemory memory = sim::factoryMemory(model);
        const auto size = static_cast<std::size_t>(model.keyTableSize);
        EXPECT_EQ(memory.defaultKeyTable.size(), size);
        EXPECT_EQ(memory.keyTables.size(), 3 * size);
        EXPECT_EQ(memory.macroArea.size(), memory.deviceInfo[11] * 128u);
        // Only the first two bytes of the macro area are fixed by the factory state.
        EXPECT_EQ(memory.macroArea[0], 0xAA);
        EXPECT_EQ(memory.macroArea[1], 0x55);
        EXPECT_EQ(memory.deviceInfo[12], 1);  // first effect slot
    }
    // The first eight columns follow the documented pattern.
    const auto& table = sim::factoryDefaultKeyTable();
    EXPECT_EQ(entryAt(table, 8), (std::array<std::uint8_t, 3>{0x02, 0x02, 0x29}));  // Esc
    // Position 53 holds bytes 159 to 161, and position 63 holds bytes 189 to 191, which are all
    // zero.
    EXPECT_EQ(entryAt(table, 53), (std::array<std::uint8_t, 3>{0x05, 0x02, 0x02}));
    EXPECT_EQ(entryAt(table, 63), (std::array<std::uint8_t, 3>{0x00, 0x00, 0x00}));
}

TEST(SimulatedKeyboard, TheProgramsBuiltInTableIsTheDocumentedPattern) {
    // Two copies written apart: the program's, and the simulator's from the documentation.
    const auto& program = builtInDefaultKeyTable();
    const auto& documented = sim::documentedKeyTablePattern();
    // The loop runs over all 170 whole entries, so a mismatch reports its position instead of one
    // large array diff.
    for (int p = 0; p < 170; ++p) {
        EXPECT_EQ(entryAt(program, p), entryAt(documented, p)) << "position " << p;
    }
    // The whole-array comparison also covers bytes 510 and 511, which no three-byte entry reaches.
    EXPECT_EQ(program, documented);
    // A spot check of the documentation's lines, byte for byte.
    EXPECT_EQ(entryAt(documented, 0), (std::array<std::uint8_t, 3>{0x05, 0x00, 0x00}));
    EXPECT_EQ(entryAt(documented, 12), (std::array<std::uint8_t, 3>{0x02, 0x01, 0x02}));
    EXPECT_EQ(entryAt(documented, 45), (std::array<std::uint8_t, 3>{0x02, 0x01, 0x40}));
    EXPECT_EQ(entryAt(documented, 61), (std::array<std::uint8_t, 3>{0x02, 0x02, 0x65}));
    EXPECT_EQ(entryAt(documented, 62), (std::array<std::uint8_t, 3>{0x02, 0x02, 0x48}));
    EXPECT_EQ(entryAt(documented, 64), (std::array<std::uint8_t, 3>{0x00, 0x00, 0x00}));
}

// At positions 0 to 63, the factory table must equal the pattern everywhere except the nine G-key
// slots. At those slots the pattern holds zeros and the factory table holds 06 A2 followed by the
// G-key number.
TEST(SimulatedKeyboard, TheFactoryTableIsThePatternWithTheGKeysInItsEmptySlots) {
    const auto& table = sim::factoryDefaultKeyTable();
    const auto& pattern = sim::documentedKeyTablePattern();
    const std::array<int, 9> positions{6, 14, 22, 30, 7, 15, 23, 31, 39};
    // The simulator's own list of G-key positions must be this exact order, because the index in
    // it decides each key's number.
    EXPECT_EQ(sim::kGKeyPositions, positions);
    for (int p = 0; p < 64; ++p) {
        const auto g = std::find(positions.begin(), positions.end(), p);
        if (g == positions.end()) {
            EXPECT_EQ(entryAt(table, p), entryAt(pattern, p)) << "position " << p;
            continue;
        }
        // The G-key number is its index in positions plus one, so position 7 (index 4) is G5 and
        // position 39 (index 8) is G9.
        const auto n = static_cast<std::uint8_t>(g - positions.begin() + 1);
        EXPECT_EQ(entryAt(pattern, p), (std::array<std::uint8_t, 3>{0, 0, 0}))
            << "G" << int{n} << " takes a slot the pattern leaves empty";
        EXPECT_EQ(entryAt(table, p), (std::array<std::uint8_t, 3>{0x06, 0xA2, n}))
            << "position " << p;
    }
}

// Only entries whose first byte is 2 (keys) or 6 (G keys) are counted. Each such entry must be
// distinct and sit below position 126, and the totals must come to 105 + 9 = 114 entries.
TEST(SimulatedKeyboard, EveryKeyOfTheKeyboardHasOneDefaultPosition) {
    const auto& table = sim::factoryDefaultKeyTable();
    std::set<std::array<std::uint8_t, 3>> seen;
    int keys = 0;
    int gKeys = 0;
    for (int p = 0; p < 128; ++p) {
        const auto entry = entryAt(table, p);
        // Entries with any other first byte, such as zeros or the 05 entries seen above, are
        // neither counted nor checked for repeats.
        if (entry[0] != 2 && entry[0] != 6) {
            continue;
        }
        (entry[0] == 2 ? keys : gKeys) += 1;
        // Entries are compared as whole three-byte arrays, so two keys repeat only if all three
        // bytes match.
        EXPECT_TRUE(seen.insert(entry).second) << "position " << p << " repeats a key";
        EXPECT_LT(p, 126) << "every key is within the 126-position controller's table";
    }
    EXPECT_EQ(keys, 105);
    EXPECT_EQ(gKeys, 9);
    // Positions 124 to 127 must be empty, so the last two positions of the 126-position range
    // carry nothing either.
    for (int p = 124; p < 128; ++p) {
        EXPECT_EQ(entryAt(table, p), (std::array<std::uint8_t, 3>{0, 0, 0})) << p;
    }
}

// With the plan set, the keyboard is removed during BeginConfig and comes back under another path.
// The old handle fails and the old path no longer probes; only an open at the new path gets a
// working exchange again.
TEST(SimulatedKeyboard, RemovalAndReplugAtANewPath) {
    SimLink link;
    const std::string oldPath = link.keyboard.configPath();
    link.keyboard.setFaultPlan({.removeAfterReports = 1, .replugAtNewPath = true});
    // A removal while a command is in flight surfaces as a write failure, not as a missing reply.
    EXPECT_EQ(link.commands.BeginConfig(), kWriteFailed);
    EXPECT_TRUE(link.keyboard.pluggedIn());
    EXPECT_NE(link.keyboard.configPath(), oldPath);
    EXPECT_FALSE(link.keyboard.probe(oldPath));
    EXPECT_FALSE(link.device.probe());
    // The old handle stays dead; a new open at the new path works.
    ASSERT_TRUE(link.device.open(link.keyboard.configPath(), true, true, true, false));
    EXPECT_EQ(link.commands.BeginConfig(), kSuccess);
}

// Waits return Changed for unplug and plug, and Stopped only once the token is stopped. Report
// traffic sent with sendEvent does not wake a waiter.
TEST(SimulatedKeyboard, ItsHotplugSourceWakesAtEveryPlugAndUnplugAndEndsOnAStop) {
    sim::SimulatedKeyboard keyboard;
    const auto events = keyboard.watchHotplug();
    ASSERT_NE(events, nullptr);
    // A change before the wait is not lost.
    keyboard.unplug();
    // The unplug happened before any wait began, so the source must hold the change until the next
    // wait picks it up.
    EXPECT_EQ(events->wait({}), HotplugEvents::Wake::Changed);

    // A wait that began before the change ends with it.
    auto waiting = std::async(std::launch::async, [&] { return events->wait({}); });
    keyboard.plug();
    EXPECT_EQ(waiting.get(), HotplugEvents::Wake::Changed);

    // Report traffic is no change; only the stop ends this wait.
    std::stop_source stop;
    auto stopped = std::async(std::launch::async, [&] { return events->wait(stop.get_token()); });
    keyboard.sendEvent(0x0401);
    stop.request_stop();
    EXPECT_EQ(stopped.get(), HotplugEvents::Wake::Stopped);
    // A wait on a token that is already stopped returns Stopped at once; otherwise this call would
    // block the test.
    EXPECT_EQ(events->wait(stop.get_token()), HotplugEvents::Wake::Stopped);
}

// Unplugging and plugging at the same path still kills the earlier handle. Only a fresh open at
// that path probes true and answers commands.
TEST(SimulatedKeyboard, AReplugAtTheSamePathIsAnotherDeviceForTheProbe) {
    SimLink link;
    const std::string path = link.keyboard.configPath();
    EXPECT_TRUE(link.device.probe());
    link.keyboard.unplug();
    std::vector<std::string> paths;
    ASSERT_TRUE(link.keyboard.listPaths(paths));
    // After the unplug, listPaths returns just the other vendor's mouse, which the path test
    // showed as the fourth path.
    EXPECT_EQ(paths.size(), 1u) << "only the other vendor's mouse is left";
    EXPECT_FALSE(link.device.probe());
    // Commands over a handle whose device is gone report kWriteFailed.
    EXPECT_EQ(link.commands.DeviceTest(), kWriteFailed);
    link.keyboard.plug();
    ASSERT_EQ(link.keyboard.configPath(), path);
    EXPECT_FALSE(link.device.probe()) << "the node was made again: the probe must see it";
    EXPECT_EQ(link.commands.DeviceTest(), kWriteFailed) << "a handle from before is dead";
    // Opened again, the path stands for the device plugged in now.
    ASSERT_TRUE(link.device.open(path, true, true, true, false));
    EXPECT_TRUE(link.device.probe());
    EXPECT_EQ(link.commands.DeviceTest(), kSuccess);
    // Another collection of the new node opened meanwhile does not revive an old probe.
    HidDevice events(link.keyboard);
    ASSERT_TRUE(events.open(link.keyboard.eventPath(), true, false, true, false));
    link.keyboard.unplug();
    link.keyboard.plug();
    HidDevice eventsAgain(link.keyboard);
    ASSERT_TRUE(eventsAgain.open(link.keyboard.eventPath(), true, false, true, false));
    EXPECT_TRUE(eventsAgain.probe());
    // link.device was last opened before the second unplug, so its probe stays false even though
    // eventsAgain, opened on the latest node, probes true.
    EXPECT_FALSE(link.device.probe());
}

// Frames a keyboard behind hidraw would never answer.
struct WrongFrameCase {
    // Used by SCOPED_TRACE to name the failing case.
    const char* name;
    std::vector<std::uint8_t> bytes;
    // When true, writeReport itself returns false; when false, the write succeeds but no reply
    // ever comes.
    bool writeFails;  // else the write goes out and nothing answers
};

// Builds a checksummed command report with opcode 0x03 at offset 0 and copies it into a vector, so
// that cases can resize it or change single bytes.
std::vector<std::uint8_t> goodRequest() {
    Report report = makeCommandReport(0x03, 0x2C, 0);
    setReportChecksum(report);
    return {report.begin(), report.end()};
}

// Each case is the good request or the exact boot request with one thing changed. Wrong report ids
// and wrong lengths fail at the write; the rest are sent and ignored.
std::vector<WrongFrameCase> wrongFrames() {
    std::vector<WrongFrameCase> cases;
    auto id3 = goodRequest();
    id3[0] = 3;
    cases.push_back({"report id 3", id3, true});
    auto id0 = goodRequest();
    id0[0] = 0;
    cases.push_back({"report id 0", id0, true});
    auto shortFrame = goodRequest();
    shortFrame.resize(63);
    cases.push_back({"63 bytes", shortFrame, true});
    auto longFrame = goodRequest();
    longFrame.push_back(0);
    cases.push_back({"65 bytes", longFrame, true});
    auto byte7 = goodRequest();
    byte7[7] = 1;
    // Raising the low checksum byte by one pays for the 1 placed in byte 7, so byte 7 is the only
    // thing wrong with this frame.
    byte7[1] = static_cast<std::uint8_t>(byte7[1] + 1);  // a checksum that covers it
    cases.push_back({"byte 7 not 0", byte7, false});
    std::vector<std::uint8_t> boot(64, 0);
    boot[0] = 4;
    boot[3] = 0xEE;
    boot[4] = 0xEE;
    auto bootWithChecksum = boot;
    // The two 0xEE body bytes sum to 476 = 0x01DC, stored low byte first as DC 01. The exact boot
    // request carries zeros here instead.
    bootWithChecksum[1] = 0xDC;
    bootWithChecksum[2] = 0x01;
    cases.push_back({"boot request with a checksum", bootWithChecksum, false});
    auto bootWithPayload = boot;
    bootWithPayload[8] = 1;
    cases.push_back({"boot request with a payload byte", bootWithPayload, false});
    auto bootOtherLength = boot;
    bootOtherLength[4] = 0x00;
    // Byte 4 is the length byte in the frame layout, so this keeps the boot opcode in byte 3 but
    // changes the length.
    cases.push_back({"boot opcode with length 0", bootOtherLength, false});
    return cases;
}

// Each case gets a fresh SimLink, so one case's rejected frame cannot affect the next.
TEST(SimulatedKeyboard, FramesThatHidrawWouldRefuseGetNoAnswer) {
    for (const WrongFrameCase& c : wrongFrames()) {
        SCOPED_TRACE(c.name);
        SimLink link;
        std::size_t transferred = 99;
        const bool written = link.device.writeReport(c.bytes, &transferred, 1000);
        EXPECT_EQ(written, !c.writeFails);
        std::array<std::uint8_t, 64> reply{};
        // A read with timeout 0 succeeds later in this loop for a good request, so the simulator's
        // reply is ready as soon as the write returns. A false result here therefore means no
        // reply was made.
        EXPECT_FALSE(link.device.readReport(reply, &transferred, 0)) << "the keyboard answered";
        EXPECT_FALSE(link.keyboard.inBootMode());
        EXPECT_TRUE(link.keyboard.pluggedIn());
        // The keyboard is still there and answers the next proper frame.
        EXPECT_TRUE(link.device.writeReport(goodRequest(), &transferred, 1000));
        ASSERT_TRUE(link.device.readReport(reply, &transferred, 0));
        // The reply repeats the request's opcode in byte 3.
        EXPECT_EQ(reply[3], 0x03);
        EXPECT_EQ(reply[8], 'T');
    }
}

// The same wrong frames, now sent through Transport::exchange. A refused write must map to
// kWriteFailed, and an unanswered one to kNoReply, not to a hang or a success.
TEST(SimulatedKeyboard, AnExchangeOfAWrongFrameFails) {
    SimLink link;
    link.recorder.forwardWaitsOfAtMost(0);
    for (const WrongFrameCase& c : wrongFrames()) {
        SCOPED_TRACE(c.name);
        // Skips the 63- and 65-byte cases.
        if (c.bytes.size() != 64) {
            continue;  // the transport frames every request to 64 bytes
        }
        Report reply{};
        std::size_t received = 0;
        const int result = link.transport.exchange(c.bytes, reply, received);
        EXPECT_EQ(result, c.writeFails ? kWriteFailed : kNoReply);
    }
    EXPECT_FALSE(link.keyboard.inBootMode());
}

// Only the unaltered boot frame is taken: report id 4, 0xEE in bytes 3 and 4, and zeros elsewhere.
// It puts the keyboard in boot mode and unplugs it.
TEST(SimulatedKeyboard, TheExactBootRequestIsTakenAndTheKeyboardLeaves) {
    SimLink link;
    std::vector<std::uint8_t> boot(64, 0);
    boot[0] = 4;
    boot[3] = 0xEE;
    boot[4] = 0xEE;
    std::size_t transferred = 0;
    ASSERT_TRUE(link.device.writeReport(boot, &transferred, 1000));
    EXPECT_TRUE(link.keyboard.inBootMode());
    EXPECT_FALSE(link.keyboard.pluggedIn());
}

// A restart outside boot mode does nothing. After a real boot request, restartAfterUpdate plugs
// the keyboard back in as a new device, outside any config group. It keeps the memory, which is
// checked here through parameter 15.
TEST(SimulatedKeyboard, AfterTheUpdateProgramTheKeyboardComesBackAsANormalKeyboard) {
    SimLink link;
    link.keyboard.restartAfterUpdate();  // not in boot mode: nothing happens
    EXPECT_TRUE(link.keyboard.pluggedIn());
    const std::string pathBefore = link.keyboard.configPath();
    // memory() is copied into a local, so the change only reaches the keyboard through setMemory.
    sim::FirmwareMemory memory = link.keyboard.memory();
    memory.parameters[15] = 2;
    link.keyboard.setMemory(memory);
    std::vector<std::uint8_t> boot(64, 0);
    boot[0] = 4;
    boot[3] = 0xEE;
    boot[4] = 0xEE;
    std::size_t transferred = 0;
    ASSERT_TRUE(link.device.writeReport(boot, &transferred, 1000));
    ASSERT_FALSE(link.keyboard.pluggedIn());

    link.keyboard.restartAfterUpdate();
    EXPECT_FALSE(link.keyboard.inBootMode());
    EXPECT_TRUE(link.keyboard.pluggedIn());
    EXPECT_FALSE(link.keyboard.inConfigGroup());
    EXPECT_NE(link.keyboard.configPath(), pathBefore) << "a restart is a new plug";
    EXPECT_EQ(link.keyboard.memory().parameters[15], 2) << "its memories as they were";
    // The old handle is stale; a new one talks to the keyboard.
    std::unique_ptr<HidConnection> fresh = link.keyboard.open(
        link.keyboard.configPath(), HidOpenOptions{.readAccess = true, .writeAccess = true});
    // A connection opened straight from the keyboard, not through HidDevice, must answer the good
    // request after the restart.
    ASSERT_NE(fresh, nullptr);
    const std::vector<std::uint8_t> request = goodRequest();
    ASSERT_TRUE(fresh->write(request, transferred, 1000));
    std::array<std::uint8_t, 64> reply{};
    ASSERT_TRUE(fresh->read(reply, transferred, 1000));
    EXPECT_EQ(reply[3], 0x03);
}

TEST(SimulatedKeyboard, FramesAreDecodedAsDocumented) {
    // 04 38 00 06 01 2F 00 00 02: WriteParameters of one byte at 0x2F, checksum 0x38.
    sim::Frame bytes{0x04, 0x38, 0x00, 0x06, 0x01, 0x2F, 0x00, 0x00, 0x02};
    // Byte 0 is the report id and bytes 1 and 2 the checksum, low byte first. Then come the opcode
    // (3), the length (4), the offset (5 and 6, low first), the reserved byte (7) and the payload.
    // The body sum 06+01+2F+00+00+02 = 56 = 0x38 matches the checksum.
    sim::CommandFrame frame = sim::decodeFrame(bytes);
    EXPECT_EQ(frame.reportId, 4);
    EXPECT_EQ(frame.opcode, 0x06);
    EXPECT_EQ(frame.length, 1);
    EXPECT_EQ(frame.offset, 0x2F);
    EXPECT_EQ(frame.reserved, 0);
    EXPECT_EQ(frame.payload[0], 0x02);
    EXPECT_EQ(frame.checksum, 0x38);
    EXPECT_TRUE(frame.checksumMatches());
    // Opcode 7, length 56, offset 0x017A: the sum 186 is carried as BA 00.
    bytes = sim::Frame{0x04, 0xBA, 0x00, 0x07, 0x38, 0x7A, 0x01};
    frame = sim::decodeFrame(bytes);
    EXPECT_EQ(frame.offset, 0x017A);
    // Bytes 3 onward sum to 0x07 + 0x38 + 0x7A + 0x01 = 7 + 56 + 122 + 1 = 186.
    EXPECT_EQ(frame.bodySum, 186);
    EXPECT_TRUE(frame.checksumMatches());
    // With the high byte set to 1, the checksum reads 0x01BA = 442, which no longer equals the sum
    // of 186.
    bytes[2] = 0x01;  // the high byte counts
    EXPECT_FALSE(sim::decodeFrame(bytes).checksumMatches());
    // The largest sum, 61 x 0xFF, still fits: 15555 = 0x3CC3.
    sim::Frame full{};
    full.fill(0xFF);
    full[0] = 4;
    full[1] = 0xC3;
    full[2] = 0x3C;
    // Bytes 3 to 63 make 61 bytes, each 0xFF, so the sum needs the full 16-bit checksum across
    // bytes 1 and 2.
    EXPECT_TRUE(sim::decodeFrame(full).checksumMatches());
}

// The text is comma-separated name=value pairs. errorStatus 254 becomes a byte value, and
// removeAfterReports accepts -1 where dropReplies refuses it.
TEST(SimulatedKeyboard, FaultPlansAreReadFromText) {
    std::string error;
    const auto plan = sim::parseFaultPlan(
        "skipReports=1,dropReplies=1000000,errorReplies=2,errorStatus=254,"
        "removeAfterReports=-1,replugAtNewPath=1,lateReplies=3,failWrites=4",
        error);
    ASSERT_TRUE(plan) << error;
    EXPECT_EQ(plan->skipReports, 1);
    EXPECT_EQ(plan->dropReplies, 1000000);
    EXPECT_EQ(plan->errorReplies, 2);
    EXPECT_EQ(plan->errorStatus, 0xFE);
    EXPECT_EQ(plan->removeAfterReports, -1);
    EXPECT_TRUE(plan->replugAtNewPath);
    EXPECT_EQ(plan->lateReplies, 3);
    EXPECT_EQ(plan->failWrites, 4);
    // Empty text is a valid plan, not an error.
    EXPECT_TRUE(sim::parseFaultPlan("", error));
    for (const char* bad :
         {"dropReplies", "dropReplies=", "dropReplies=x", "dropReplies=-1", "errorStatus=256",
          "replugAtNewPath=2", "sleep=1", "dropReplies=99999999999"}) {
        error.clear();
        EXPECT_FALSE(sim::parseFaultPlan(bad, error)) << bad;
        EXPECT_NE(error, "") << bad;
    }
}

TEST(SimulatedKeyboard, TheEnvironmentCanGiveASilentKeyboard) {
    ::setenv(sim::kFaultPlanVariable, "dropReplies=1000", 1);
    // The variable is read when the keyboard is constructed, so silent keeps its plan after the
    // variable is changed and then unset.
    sim::SimulatedKeyboard silent;
    ::setenv(sim::kFaultPlanVariable, "dropReplies=lots", 1);
    sim::SimulatedKeyboard misread;
    ::unsetenv(sim::kFaultPlanVariable);
    EXPECT_EQ(silent.stateError(), "");
    // A plan that fails to parse does not stop construction; it shows up in stateError, which
    // names the variable.
    EXPECT_NE(misread.stateError().find("QUILLMAR_SIM_FAULTS"), std::string::npos);

    HidDevice device(silent);
    ASSERT_TRUE(device.open(silent.configPath(), true, true, true, false));
    std::size_t transferred = 0;
    ASSERT_TRUE(device.writeReport(goodRequest(), &transferred, 1000));
    std::array<std::uint8_t, 64> reply{};
    EXPECT_FALSE(device.readReport(reply, &transferred, 0));
    // The trace shows one frame was received, so the missing reply comes from the drop plan and
    // not from a lost write.
    EXPECT_EQ(silent.trace().sent().size(), 1u);
}

// The shortcut changes parameters[1] by the given step in the keyboard's memory. It also sends an
// input report on the event path whose first usage is kEventLightingChanged.
TEST(SimulatedKeyboard, BrightnessShortcutChangesTheActiveProfilesRecordAndReportsIt) {
    sim::SimulatedKeyboard keyboard;
    HidDevice events(keyboard);
    ASSERT_TRUE(events.open(keyboard.eventPath(), true, false, true, false));
    const std::uint8_t before = keyboard.memory().parameters[1];
    keyboard.pressBrightnessShortcut(-2);
    EXPECT_EQ(keyboard.memory().parameters[1], before - 2);
    auto& buffer = events.inputReportBuffer();
    // The report is read with a 1000 ms timeout through the event collection's own buffer, then
    // unpacked into data items.
    ASSERT_TRUE(events.readReport(buffer, nullptr, 1000));
    ASSERT_TRUE(events.unpackInputReport(buffer));
    EXPECT_EQ(events.inputDataItems().front().usageList.at(0), sim::kEventLightingChanged);
}

// pressProfileShortcut(3) stores 3 in deviceInfo[10]. The event it reports is kEventNoProfile.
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

// With three tables of 378 bytes ending at 3 × 378 = 1134, a 56-byte write at offset 1124 would
// reach 1180. The exchange itself succeeds, and the refusal comes only as kStatusError in the
// reply.
TEST(SimulatedKeyboard, OutOfRangeAddressesAreRejected) {
    SimLink link(kModel7903);
    Report report = makeCommandReport(0x07, 56, 3 * 378 - 10);  // runs past the last table
    setReportChecksum(report);
    Report reply{};
    std::size_t received = 0;
    ASSERT_EQ(link.transport.exchange(report, reply, received), kSuccess);
    EXPECT_EQ(replyStatus(reply), kStatusError);
    // An opcode the keyboard does not know is answered with an error status too, not left
    // unanswered.
    Report unknown = makeCommandReport(0x42, 0, 0);
    setReportChecksum(unknown);
    ASSERT_EQ(link.transport.exchange(unknown, reply, received), kSuccess);
    EXPECT_EQ(replyStatus(reply), kStatusError);
}

}  // namespace
}  // namespace quillmar
