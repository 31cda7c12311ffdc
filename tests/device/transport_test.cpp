// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/transport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "sim_link.h"

namespace quillmar {
namespace {

using namespace std::chrono_literals;
using testing::SimLink;
using testing::TransferRecord;

// Transfer records at the default timeouts (write 1000 ms, read 300 ms), the pair that each
// attempt of an exchange leaves in the recorder when no timeouts are given.
constexpr TransferRecord kWrite1000{TransferRecord::Write, 1000};
constexpr TransferRecord kRead300{TransferRecord::Read, 300};
// A wait no test may reach: a step that waits for it is a step the code should not have taken.
constexpr int kHour = 3'600'000;

// Builds a fresh, checksummed request on each call, so a test can compare every report the
// keyboard saw with a new one; its reply carries 0x03 at byte 3 and the device info from byte 8.
Report deviceInfoRequest() {
    Report report = makeCommandReport(0x03, 0x2C, 0);
    setReportChecksum(report);
    return report;
}

// Counts only the writes that reached the simulated keyboard: a write failed by the fault plan is
// not in the trace, which is why AFailedWriteIsNotRetried expects zero.
std::size_t sentCount(SimLink& link) {
    return link.keyboard.trace().sent().size();
}

TEST(Transport, NothingIsWrittenWhileTheKeyboardIsAbsent) {
    SimLink link;
    link.connection.deviceConnected = false;
    Report reply{};
    // Starts at 99 so that the check below shows exchange sets the count to 0 itself rather than
    // leaving it untouched.
    std::size_t received = 99;
    EXPECT_EQ(link.transport.exchange(deviceInfoRequest(), reply, received), kNoReply);
    EXPECT_EQ(received, 0u);
    EXPECT_EQ(link.transport.sendOnly(deviceInfoRequest()), kNoReply);
    EXPECT_EQ(sentCount(link), 0u);
}

TEST(Transport, ExchangeReadsTheReply) {
    SimLink link;
    ASSERT_TRUE(link.connected);
    Report reply{};
    std::size_t received = 0;
    EXPECT_EQ(link.transport.exchange(deviceInfoRequest(), reply, received), kSuccess);
    EXPECT_EQ(received, kReportSize);
    EXPECT_EQ(reply[8], 'T');  // first byte of the device info
    EXPECT_EQ(sentCount(link), 1u);
}

TEST(Transport, AKeyboardThatAnswersTheThirdAttemptSucceedsAfterThreeWrites) {
    SimLink link;
    // The first two writes go unanswered, so the reply comes on the third; each retry writes the
    // identical report, as the loop checks.
    link.keyboard.setFaultPlan({.dropReplies = 2});
    Report reply{};
    std::size_t received = 0;
    EXPECT_EQ(link.transport.exchange(deviceInfoRequest(), reply, received), kSuccess);
    const auto sent = link.keyboard.trace().sent();
    ASSERT_EQ(sent.size(), 3u);
    for (const Report& report : sent) {
        EXPECT_EQ(report, deviceInfoRequest());
    }
}

TEST(Transport, ASilentKeyboardGivesNoReplyAfterFourAttempts) {
    SimLink link;
    // More dropped replies than attempts: with the default 4 attempts the exchange gives up after
    // 4 writes and reports nothing received.
    link.keyboard.setFaultPlan({.dropReplies = 100});
    Report reply{};
    std::size_t received = 0;
    EXPECT_EQ(link.transport.exchange(deviceInfoRequest(), reply, received), kNoReply);
    EXPECT_EQ(received, 0u);
    EXPECT_EQ(sentCount(link), 4u);
}

TEST(Transport, TheProtocolsTimeoutsAreTheDefaults) {
    const TransportTimeouts defaults;
    EXPECT_EQ(defaults.writeMs, 1000);
    EXPECT_EQ(defaults.readMs, 300);
    EXPECT_EQ(defaults.attempts, 4);
}

TEST(Transport, ASilentKeyboardIsGivenUpAfterFourReadsOfThreeHundredMilliseconds) {
    SimLink link(kModel505B, TransportTimeouts{});
    link.recorder.forwardWaitsOfAtMost(0);  // the keyboard is silent: no need to wait it out
    link.keyboard.setFaultPlan({.dropReplies = 100});
    Report reply{};
    std::size_t received = 0;
    EXPECT_EQ(link.transport.exchange(deviceInfoRequest(), reply, received), kNoReply);
    // Each attempt is one write bounded by writeMs followed by one read bounded by readMs, so 4
    // attempts give 8 records in strict alternation.
    const std::vector<TransferRecord> expected{kWrite1000, kRead300, kWrite1000, kRead300,
                                               kWrite1000, kRead300, kWrite1000, kRead300};
    EXPECT_EQ(link.recorder.transfers(), expected);
}

TEST(Transport, GivenTimeoutsAndAttemptsAreTheOnesUsed) {
    // Fields in the order writeMs, readMs, attempts, as the defaults test reads them: 2 attempts
    // give 4 records, 250 ms writes and 70 ms reads.
    SimLink link(kModel505B, TransportTimeouts{250, 70, 2});
    link.recorder.forwardWaitsOfAtMost(0);
    link.keyboard.setFaultPlan({.dropReplies = 100});
    Report reply{};
    std::size_t received = 0;
    EXPECT_EQ(link.transport.exchange(deviceInfoRequest(), reply, received), kNoReply);
    const std::vector<TransferRecord> expected{{TransferRecord::Write, 250},
                                               {TransferRecord::Read, 70},
                                               {TransferRecord::Write, 250},
                                               {TransferRecord::Read, 70}};
    EXPECT_EQ(link.recorder.transfers(), expected);
    // Cleared so that the check below sees only sendOnly's transfer: one write at writeMs and no
    // read.
    link.recorder.clear();
    EXPECT_EQ(link.transport.sendOnly(deviceInfoRequest()), kSuccess);
    EXPECT_EQ(link.recorder.transfers(),
              (std::vector<TransferRecord>{{TransferRecord::Write, 250}}));
}

TEST(Transport, AStopEndsTheExchangeAtTheNextAttempt) {
    // Reads that would wait an hour: only the stop can end this exchange in time.
    SimLink link(kModel505B, TransportTimeouts{1000, kHour, 4});
    link.keyboard.setFaultPlan({.dropReplies = 100});
    // Runs the exchange on its own thread, since its reads would block the test for an hour;
    // waiting for the first read to block makes the stop land during a read rather than before
    // any.
    auto exchange = std::async(std::launch::async, [&link] {
        Report reply{};
        std::size_t received = 0;
        return link.transport.exchange(deviceInfoRequest(), reply, received);
    });
    ASSERT_TRUE(link.keyboard.waitForWaitingReads(1, 10s)) << "the first read never waited";
    link.transport.stop();
    const bool ended = exchange.wait_for(10s) == std::future_status::ready;
    if (!ended) {
        // A future from std::async blocks in its destructor until the task ends, so without the
        // unplug a stop that failed would hang the test instead of failing it.
        link.keyboard.unplug();  // ends the exchange, so that the failure can be reported
    }
    ASSERT_TRUE(ended) << "the stop ended nothing";
    EXPECT_EQ(exchange.get(), kNoReply);
    EXPECT_EQ(sentCount(link), 1u) << "no attempt may follow the stop";
    // The stopped state outlives the exchange it ended and lasts until resume, so the sequence
    // commands below are refused too, with no further write.
    EXPECT_TRUE(link.transport.stopping());

    // Every later exchange, and every command of a sequence, ends at once without writing.
    Report reply{};
    std::size_t received = 0;
    EXPECT_EQ(link.transport.exchange(deviceInfoRequest(), reply, received), kNoReply);
    EXPECT_EQ(link.transport.sendOnly(deviceInfoRequest()), kNoReply);
    std::vector<std::uint8_t> table(512, 0x11);
    EXPECT_EQ(link.commands.WriteKeyTable(table, 0), kNoReply);
    EXPECT_EQ(link.commands.EndConfig(), kNoReply);
    EXPECT_EQ(sentCount(link), 1u);

    link.transport.resume();
    link.keyboard.setFaultPlan({});
    // The fault plan is cleared and the device opened again on the keyboard's configuration node
    // before showing that exchanges succeed once more after resume.
    ASSERT_TRUE(link.device.open(link.keyboard.configPath(), true, true, true, false));
    EXPECT_EQ(link.transport.exchange(deviceInfoRequest(), reply, received), kSuccess);
}

TEST(Transport, AFailedWriteIsNotRetried) {
    SimLink link;
    // Only one write fails: the exchange reports kWriteFailed at once instead of retrying, and the
    // next exchange goes through.
    link.keyboard.setFaultPlan({.failWrites = 1});
    Report reply{};
    std::size_t received = 0;
    EXPECT_EQ(link.transport.exchange(deviceInfoRequest(), reply, received), kWriteFailed);
    EXPECT_EQ(sentCount(link), 0u);
    // The next exchange goes through.
    EXPECT_EQ(link.transport.exchange(deviceInfoRequest(), reply, received), kSuccess);
}

TEST(Transport, ALateReplyIsNeverTakenAsTheAnswerToTheNextCommand) {
    SimLink link;
    link.recorder.forwardWaitsOfAtMost(0);
    // The first reply arrives after the first read gave up, so the command is written again and
    // the late reply answers that second read: the second reply is left over.
    link.keyboard.setFaultPlan({.lateReplies = 1});
    Report begin = makeCommandReport(0x01, 0, 0);
    setReportChecksum(begin);
    Report reply{};
    std::size_t received = 0;
    ASSERT_EQ(link.transport.exchange(begin, reply, received), kSuccess);
    // Byte 3 of a reply echoes the command's first byte (0x01 here, 0x03 for the info request),
    // which tells a left-over reply from the one asked for.
    EXPECT_EQ(reply[3], 0x01);
    ASSERT_EQ(sentCount(link), 2u);

    ASSERT_EQ(link.transport.exchange(deviceInfoRequest(), reply, received), kSuccess);
    EXPECT_EQ(reply[3], 0x03) << "the left-over reply of the earlier command was taken";
    EXPECT_EQ(reply[8], 'T');
}

TEST(Transport, SendOnlyWritesOnceAndReadsNothing) {
    SimLink link;
    Report report = makeCommandReport(0x0D, 0, 0);
    setReportChecksum(report);
    EXPECT_EQ(link.transport.sendOnly(report), kSuccess);
    const auto entries = link.keyboard.trace().entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].direction, sim::Direction::Sent);
    // A failed write makes sendOnly return kNoReply, unlike exchange, which returns kWriteFailed
    // for the same fault.
    link.keyboard.setFaultPlan({.failWrites = 1});
    EXPECT_EQ(link.transport.sendOnly(report), kNoReply);
}

TEST(Transport, ReplyStatusMapsTheErrorBytes) {
    Report reply{};
    // Byte 7 is the status: 0xFE is busy, 0xFF an error, and every other value tried, including
    // 0xFD, counts as success.
    const std::pair<std::uint8_t, int> cases[] = {{0x00, kSuccess},
                                                  {0x01, kSuccess},
                                                  {0xFD, kSuccess},
                                                  {0xFE, kStatusBusy},
                                                  {0xFF, kStatusError}};
    for (const auto& [status, result] : cases) {
        reply[7] = status;
        // Streamed as int so that a failure names the byte as a number rather than as a character.
        EXPECT_EQ(replyStatus(reply), result) << int{status};
    }
}

}  // namespace
}  // namespace quillmar
