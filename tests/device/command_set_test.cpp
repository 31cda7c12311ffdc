// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/command_set.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <vector>

#include "sim_link.h"

namespace quillmar {
namespace {

using testing::SimLink;

// Builds a report whose leading bytes are given and whose remaining bytes are zero, to spell out
// expected frames.
Report bytes(std::initializer_list<std::uint8_t> head) {
    Report report{};
    std::copy(head.begin(), head.end(), report.begin());
    return report;
}

// The reports the simulated keyboard's trace lists as sent, in the order they went out.
std::vector<Report> sent(SimLink& link) {
    return link.keyboard.trace().sent();
}

TEST(CommandSet, SingleReportCommandsAreTheDocumentedFrames) {
    SimLink link;
    std::array<std::uint8_t, 44> info{};
    ASSERT_EQ(link.commands.BeginConfig(), kSuccess);
    ASSERT_EQ(link.commands.EndConfig(), kSuccess);
    ASSERT_EQ(link.commands.ReadDeviceInfo(info), kSuccess);
    const std::array<std::uint8_t, 1> rate{0x02};
    ASSERT_EQ(link.commands.WriteParameters(rate, 1, 0x2F), kSuccess);
    const auto reports = sent(link);
    ASSERT_EQ(reports.size(), 4u);
    // Byte 0 is report id 4, bytes 1 and 2 the checksum low byte first, and byte 3 the opcode;
    // BeginConfig is opcode 1, so its checksum is 1.
    EXPECT_EQ(reports[0], bytes({0x04, 0x01, 0x00, 0x01}));
    EXPECT_EQ(reports[1], bytes({0x04, 0x02, 0x00, 0x02}));
    // ReadDeviceInfo asks for 0x2C = 44 bytes in byte 4, so its checksum is 0x03 + 0x2C = 0x2F.
    EXPECT_EQ(reports[2], bytes({0x04, 0x2F, 0x00, 0x03, 0x2C}));
    // The parameter write puts offset 0x2F in bytes 5 and 6 and its payload from byte 8; the
    // checksum 0x06 + 0x01 + 0x2F + 0x02 = 0x38 covers the payload too.
    EXPECT_EQ(reports[3], bytes({0x04, 0x38, 0x00, 0x06, 0x01, 0x2F, 0x00, 0x00, 0x02}));
    EXPECT_EQ(link.keyboard.memory().parameters[0x2F], 0x02);
}

TEST(CommandSet, ReadDeviceInfoCopiesFortyFourBytes) {
    SimLink link;
    // Four bytes larger than the info block, so byte 44 shows that nothing was copied past 44
    // bytes.
    std::array<std::uint8_t, 48> info{};
    info.fill(0xEE);
    ASSERT_EQ(link.commands.ReadDeviceInfo(info), kSuccess);
    const auto expected = link.keyboard.memory().deviceInfo;
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), info.begin()));
    EXPECT_EQ(info[44], 0xEE);
}

TEST(CommandSet, WriteDeviceInfoStoresTheBlock) {
    SimLink link;
    std::array<std::uint8_t, 44> info{};
    ASSERT_EQ(link.commands.ReadDeviceInfo(info), kSuccess);
    // A read-modify-write: only the active profile byte changes before the block goes back.
    info[kDeviceInfoActiveProfile] = 2;
    ASSERT_EQ(link.commands.WriteDeviceInfo(info), kSuccess);
    EXPECT_EQ(link.keyboard.memory().deviceInfo[kDeviceInfoActiveProfile], 2);
}

TEST(CommandSet, EndConfigPausesTenMillisecondsBeforeItIsSent) {
    SimLink link;
    // What had been sent when the pause was asked for.
    std::vector<std::size_t> sentAtPause;
    std::vector<std::chrono::milliseconds> pauses;
    // The injected pause records how many reports had already been sent and the duration asked
    // for, and returns true each time.
    CommandSet commands(link.transport, link.connection,
                        [&](std::chrono::milliseconds duration, std::stop_token) {
                            sentAtPause.push_back(sent(link).size());
                            pauses.push_back(duration);
                            return true;
                        });
    ASSERT_EQ(commands.BeginConfig(), kSuccess);
    EXPECT_TRUE(pauses.empty()) << "only EndConfig pauses";
    ASSERT_EQ(commands.EndConfig(), kSuccess);
    EXPECT_EQ(pauses, (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(10)}));
    EXPECT_EQ(sentAtPause, (std::vector<std::size_t>{1u})) << "the pause comes before the report";
    EXPECT_EQ(sent(link).back()[3], 0x02);
}

TEST(CommandSet, ReadParametersAlwaysCopiesFiftySixBytes) {
    SimLink link;
    std::array<std::uint8_t, 60> out{};
    out.fill(0xEE);
    // The length argument is 1, yet 56 bytes from offset 32 (parameters 32 to 87) are copied;
    // out[56] keeps its fill, and the sent report's byte 4 still carries the 1.
    ASSERT_EQ(link.commands.ReadParameters(out, 1, 32), kSuccess);
    const auto params = link.keyboard.memory().parameters;
    EXPECT_TRUE(std::equal(params.begin() + 32, params.begin() + 88, out.begin()));
    EXPECT_EQ(out[56], 0xEE);
    EXPECT_EQ(sent(link)[0][4], 1);
}

TEST(CommandSet, WriteParametersWithoutLengthSendsNoPayload) {
    SimLink link;
    const std::array<std::uint8_t, 4> data{9, 9, 9, 9};
    // Both a zero and a negative length succeed as reports whose length byte and first payload
    // byte stay zero, so none of the 9s travel.
    ASSERT_EQ(link.commands.WriteParameters(data, 0, 5), kSuccess);
    ASSERT_EQ(link.commands.WriteParameters(data, -3, 5), kSuccess);
    for (const Report& report : sent(link)) {
        EXPECT_EQ(report[4], 0);
        EXPECT_EQ(report[8], 0);
    }
}

// One-report writes: byte 4 always counts the bytes the report carries, so a length the data
// can't fill, or one beyond a report's 56 payload bytes, is refused before anything is sent.
struct PayloadCase {
    const char* name;
    std::size_t dataSize;
    int length;
    bool sent;
    int lengthByte;  // when sent
};

// A length of zero or below sends an empty report; one above the data or above 56 returns kNoReply
// with nothing sent, even when the data would cover it (80 bytes against 57).
constexpr PayloadCase kPayloadCases[] = {
    {"the whole data", 4, 4, true, 4},
    {"part of the data", 10, 3, true, 3},
    {"a full report", 56, 56, true, 56},
    {"more data than one report, 56 of it", 80, 56, true, 56},
    {"no length", 4, 0, true, 0},
    {"a negative length", 4, -7, true, 0},
    {"a length above the data", 2, 5, false, 0},
    {"a length above 56", 80, 57, false, 0},
    {"a length far above 56", 300, 255, false, 0},
    {"a length with no data", 0, 1, false, 0},
};

// A refused write must have sent nothing; an accepted one sends exactly one report whose payload
// holds the values 1 to lengthByte followed by zeros.
void checkPayloadCase(SimLink& link, const PayloadCase& c, int result) {
    const std::vector<Report> reports = sent(link);
    if (!c.sent) {
        EXPECT_EQ(result, kNoReply) << c.name;
        EXPECT_TRUE(reports.empty()) << c.name;
        return;
    }
    EXPECT_EQ(result, kSuccess) << c.name;
    ASSERT_EQ(reports.size(), 1u) << c.name;
    const Report& report = reports[0];
    EXPECT_EQ(report[kLengthByte], c.lengthByte) << c.name;
    for (std::size_t i = 0; i < kPayloadSize; ++i) {
        const std::uint8_t expected =
            i < static_cast<std::size_t>(c.lengthByte) ? static_cast<std::uint8_t>(i + 1) : 0;
        EXPECT_EQ(report[kPayloadOffset + i], expected) << c.name << ", payload byte " << i;
    }
}

// Numbering from 1 means no byte a report can carry is zero, so carried bytes can't be mistaken
// for the zero padding after the length.
std::vector<std::uint8_t> numberedData(std::size_t size) {
    std::vector<std::uint8_t> data(size);
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<std::uint8_t>(i + 1);
    }
    return data;
}

TEST(CommandSet, WriteParametersLengthByteIsTheNumberOfBytesCarried) {
    for (const PayloadCase& c : kPayloadCases) {
        SimLink link;
        const std::vector<std::uint8_t> data = numberedData(c.dataSize);
        // Each case gets a fresh SimLink, so the trace holds only this case's write.
        const int result = link.commands.WriteParameters(data, c.length, 4);
        checkPayloadCase(link, c, result);
    }
}

TEST(CommandSet, WriteKeyColorsLengthByteIsTheNumberOfBytesCarried) {
    for (const PayloadCase& c : kPayloadCases) {
        SimLink link;
        const std::vector<std::uint8_t> data = numberedData(c.dataSize);
        // Key 2 of profile 0: colours take three bytes per key, so the payload lands at colour
        // byte 6.
        const int result = link.commands.WriteKeyColors(data, c.length, 2, 0);
        checkPayloadCase(link, c, result);
        if (c.sent && c.lengthByte > 0) {
            // The keyboard took exactly the bytes the report carried (its factory colours are
            // 0xFF).
            const auto colours = link.keyboard.memory().keyColors;
            // With numbered data the first stored byte is 1 and the last equals the length, e.g.
            // 56 at byte 61 for a full report.
            EXPECT_EQ(colours[6], 1) << c.name;
            EXPECT_EQ(colours[6 + static_cast<std::size_t>(c.lengthByte) - 1], c.lengthByte)
                << c.name;
            EXPECT_EQ(colours[6 + static_cast<std::size_t>(c.lengthByte)], 0xFF)
                << c.name << ": a byte beyond the length was stored";
        }
    }
}

// Expected traffic of one key table transfer: each report's offset and length byte, in order.
struct ChunkCase {
    const char* name;
    KeyboardModel model;
    int profile;
    bool write;
    std::vector<int> offsets;
    std::vector<int> lengths;
};

TEST(CommandSet, KeyTablesTravelInFiftySixByteChunksAtTheProfileOffset) {
    // Profile 2 of a 378-byte table starts at 756 and takes six chunks of 56 plus one of 42;
    // profile 1 of a 512-byte table starts at 512 and takes nine chunks of 56 plus one of 8.
    const ChunkCase cases[] = {
        {"read profile 2 of 0c45:7903",
         kModel7903,
         2,
         false,
         {756, 812, 868, 924, 980, 1036, 1092},
         {56, 56, 56, 56, 56, 56, 42}},
        {"write profile 1 of 320f:505b",
         kModel505B,
         1,
         true,
         {512, 568, 624, 680, 736, 792, 848, 904, 960, 1016},
         {56, 56, 56, 56, 56, 56, 56, 56, 56, 8}},
    };
    for (const ChunkCase& c : cases) {
        SCOPED_TRACE(c.name);
        SimLink link(c.model);
        std::vector<std::uint8_t> table(512);
        for (std::size_t i = 0; i < table.size(); ++i) {
            // A pattern that changes from byte to byte, so a chunk copied to the wrong place
            // shows.
            table[i] = static_cast<std::uint8_t>(i * 7);
        }
        // A read fills the table from the keyboard and a write fills the keyboard from the table;
        // either way the profile's block in keyboard memory must equal the table's first
        // keyTableSize bytes afterwards.
        const int result = c.write ? link.commands.WriteKeyTable(table, c.profile)
                                   : link.commands.ReadKeyTable(table, c.profile);
        ASSERT_EQ(result, kSuccess);
        const auto reports = sent(link);
        ASSERT_EQ(reports.size(), c.offsets.size());
        for (std::size_t i = 0; i < reports.size(); ++i) {
            // Opcode 0x08 writes a chunk and 0x07 reads one.
            EXPECT_EQ(reports[i][3], c.write ? 0x08 : 0x07);
            EXPECT_EQ(reports[i][4], c.lengths[i]);
            EXPECT_EQ(reportOffset(reports[i]), c.offsets[i]);
            // The stored checksum, low byte first, must match the one recomputed from the report.
            EXPECT_EQ(reportChecksum(reports[i]), reports[i][1] | (reports[i][2] << 8));
        }
        const auto memory = link.keyboard.memory();
        const auto size = static_cast<std::size_t>(c.model.keyTableSize);
        // Each profile's table sits keyTableSize bytes after the previous one in the keyboard's
        // memory.
        const auto stored = memory.keyTables.begin() + static_cast<long>(size) * c.profile;
        EXPECT_TRUE(std::equal(stored, stored + static_cast<long>(size), table.begin()));
    }
}

TEST(CommandSet, TheLastChunkKeepsThePreviousChunksBytesBeyondItsLength) {
    SimLink link(kModel505B);
    std::vector<std::uint8_t> table(512);
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = static_cast<std::uint8_t>(i);
    }
    ASSERT_EQ(link.commands.WriteKeyTable(table, 0), kSuccess);
    // The final chunk at offset 504 carries 8 bytes, so report byte 8 is table[504], while report
    // byte 16 (payload byte 8) still holds what the chunk at 448 carried.
    const Report last = sent(link).back();
    EXPECT_EQ(last[8], table[504]);
    EXPECT_EQ(last[16], table[448 + 8]);  // left over from the chunk at 448
}

TEST(CommandSet, KeyTableCommandsRefuseProfilesOutsideZeroToTwo) {
    SimLink link;
    std::vector<std::uint8_t> table(512);
    // Only profiles 0 to 2 are accepted, and none of these refused calls sends a report.
    for (int profile : {-1, 3, 4, 100}) {
        EXPECT_EQ(link.commands.ReadKeyTable(table, profile), kBadProfile);
        EXPECT_EQ(link.commands.WriteKeyTable(table, profile), kBadProfile);
    }
    EXPECT_TRUE(sent(link).empty());
}

TEST(CommandSet, MacroAreaRoundTripsThroughTheKeyboard) {
    SimLink link;
    std::vector<std::uint8_t> area(1000);
    for (std::size_t i = 0; i < area.size(); ++i) {
        area[i] = static_cast<std::uint8_t>(i * 13 + 1);
    }
    ASSERT_EQ(link.commands.WriteMacroArea(area, area.size()), kSuccess);
    EXPECT_EQ(sent(link).size(), 18u);  // 17 chunks of 56 and one of 48
    std::vector<std::uint8_t> back(1000);
    ASSERT_EQ(link.commands.ReadMacroArea(back, back.size()), kSuccess);
    EXPECT_EQ(back, area);
    std::vector<std::uint8_t> none;
    // Clearing the trace leaves the keyboard's memory as it is; a zero-length write then succeeds
    // without sending anything.
    link.keyboard.trace().clear();
    EXPECT_EQ(link.commands.WriteMacroArea(none, 0), kSuccess);
    EXPECT_TRUE(sent(link).empty());
}

TEST(CommandSet, DefaultKeyTableIsReadForTheConnectedModel) {
    for (const KeyboardModel& model : {kModel7903, kModel505B}) {
        SimLink link(model);
        std::vector<std::uint8_t> table(512, 0xEE);
        ASSERT_EQ(link.commands.ReadDefaultKeyTable(table), kSuccess);
        const auto& expected = link.keyboard.memory().defaultKeyTable;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), table.begin()));
        // The chunk count follows the model's table size: 378 bytes take 7 reports and 512 take
        // 10; for the smaller table, byte 378 of the buffer stays untouched.
        EXPECT_EQ(sent(link).size(), model.keyTableSize == 378 ? 7u : 10u);
        if (model.keyTableSize == 378) {
            EXPECT_EQ(table[378], 0xEE);
        }
    }
}

TEST(CommandSet, KeyColoursAreAddressedByTheirProfile) {
    SimLink link;
    const std::array<std::uint8_t, 3> red{0xFF, 0, 0};
    ASSERT_EQ(link.commands.WriteKeyColors(red, 3, 10, 2), kSuccess);
    const Report report = sent(link).at(0);
    EXPECT_EQ(report[3], 0x11);
    EXPECT_EQ(report[4], 3);
    // Colours take three bytes per key and 512 bytes per profile, so key 10 of profile 2 is at
    // 1024 + 30.
    EXPECT_EQ(reportOffset(report), 512 * 2 + 30);
    // The red key's green byte became 0, which shows the three bytes went to that key.
    EXPECT_EQ(link.keyboard.memory().keyColors[1024 + 30 + 1], 0);
}

TEST(CommandSet, BootModeIsOneUnchecksummedReportWithNoRead) {
    SimLink link;
    ASSERT_EQ(link.commands.EnterBootMode(), kSuccess);
    const auto entries = link.keyboard.trace().entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].direction, sim::Direction::Sent);
    // There is no checksum (bytes 1 and 2 stay zero) and no reply is read: the keyboard goes into
    // boot mode and disappears, so the trace holds just this report.
    EXPECT_EQ(entries[0].report, bytes({0x04, 0x00, 0x00, 0xEE, 0xEE}));
    EXPECT_TRUE(link.keyboard.inBootMode());
    EXPECT_FALSE(link.keyboard.pluggedIn());
}

TEST(CommandSet, ErrorStatusEndsACommandWithItsResult) {
    SimLink link;
    // Status 0xFE maps to kStatusBusy and 0xFF to kStatusError; either one ends the command with
    // that result.
    link.keyboard.setFaultPlan({.errorReplies = 1, .errorStatus = 0xFE});
    EXPECT_EQ(link.commands.BeginConfig(), kStatusBusy);
    link.keyboard.setFaultPlan({.errorReplies = 1, .errorStatus = 0xFF});
    std::array<std::uint8_t, 44> info{};
    info.fill(0xEE);
    EXPECT_EQ(link.commands.ReadDeviceInfo(info), kStatusError);
    EXPECT_EQ(info[0], 0xEE) << "reply data of an error status must not be used";
}

TEST(CommandSet, AnErrorInTheMiddleOfAChunkedReadKeepsWhatArrived) {
    SimLink link;
    // The first two chunks get good replies and the third an error status, so 3 reports go out and
    // only 112 = 2 * 56 bytes reach the table.
    link.keyboard.setFaultPlan({.skipReports = 2, .errorReplies = 1, .errorStatus = 0xFF});
    std::vector<std::uint8_t> table(512, 0xEE);
    EXPECT_EQ(link.commands.ReadKeyTable(table, 0), kStatusError);
    EXPECT_EQ(sent(link).size(), 3u);
    const auto& stored = link.keyboard.memory().keyTables;
    EXPECT_TRUE(std::equal(stored.begin(), stored.begin() + 112, table.begin()));
    EXPECT_EQ(table[112], 0xEE);
    EXPECT_EQ(table[511], 0xEE);
}

TEST(CommandSet, RemovalInTheMiddleOfAChunkedWriteEndsItWithWriteFailed) {
    SimLink link;
    // The keyboard is removed after 4 reports; the write then returns kWriteFailed and sends
    // nothing more.
    link.keyboard.setFaultPlan({.removeAfterReports = 4});
    std::vector<std::uint8_t> table(512, 0x11);
    EXPECT_EQ(link.commands.WriteKeyTable(table, 0), kWriteFailed);
    EXPECT_EQ(sent(link).size(), 4u) << "nothing may be sent after the keyboard went away";
    EXPECT_FALSE(link.keyboard.pluggedIn());
}

TEST(CommandSet, ANoReplyChunkEndsTheTransferAfterFourAttempts) {
    SimLink link;
    // The first chunk is answered and then 4 replies are dropped, so the second chunk is sent 4
    // times (1 + 4 = 5 reports) and the 200-byte transfer stops with kNoReply before its remaining
    // two chunks.
    link.keyboard.setFaultPlan({.skipReports = 1, .dropReplies = 4});
    std::vector<std::uint8_t> area(200, 0x22);
    EXPECT_EQ(link.commands.WriteMacroArea(area, area.size()), kNoReply);
    EXPECT_EQ(sent(link).size(), 5u);
}

TEST(CommandSet, TheKeyboardRejectsABadChecksum) {
    SimLink link;
    Report report = makeCommandReport(0x01, 0, 0);  // checksum left at 0
    Report reply{};
    std::size_t received = 0;
    // Sent straight through the transport, bypassing CommandSet, with the checksum bytes left
    // zero; the exchange itself succeeds, and the keyboard answers with the busy status.
    ASSERT_EQ(link.transport.exchange(report, reply, received), kSuccess);
    EXPECT_EQ(replyStatus(reply), kStatusBusy);
}

}  // namespace
}  // namespace quillmar
