#include "device/transport.h"

#include <gtest/gtest.h>

#include <chrono>

#include "sim_link.h"

namespace quillmar {
namespace {

using testing::SimLink;

Report deviceInfoRequest() {
    Report report = makeCommandReport(0x03, 0x2C, 0);
    setReportChecksum(report);
    return report;
}

std::size_t sentCount(SimLink& link) {
    return link.keyboard.trace().sent().size();
}

TEST(Transport, NothingIsWrittenWhileTheKeyboardIsAbsent) {
    SimLink link;
    link.connection.deviceConnected = false;
    Report reply{};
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
    link.keyboard.setFaultPlan({.dropReplies = 100});
    Report reply{};
    std::size_t received = 0;
    EXPECT_EQ(link.transport.exchange(deviceInfoRequest(), reply, received), kNoReply);
    EXPECT_EQ(received, 0u);
    EXPECT_EQ(sentCount(link), 4u);
}

TEST(Transport, ASilentKeyboardIsGivenUpAfterFourReadTimeoutsOfThreeHundredMilliseconds) {
    SimLink link(kModel505B, TransportTimeouts{});
    link.keyboard.setFaultPlan({.dropReplies = 100});
    Report reply{};
    std::size_t received = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link.transport.exchange(deviceInfoRequest(), reply, received), kNoReply);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(4 * 300 - 20));
    EXPECT_LT(elapsed, std::chrono::seconds(10));  // bounded; generous for a loaded machine
}

TEST(Transport, AFailedWriteIsNotRetried) {
    SimLink link;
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
    // The first reply arrives after the first read gave up, so the command is written again and
    // a second reply follows: one of the two is left over.
    link.keyboard.setFaultPlan({.lateReplies = 1, .lateBy = std::chrono::milliseconds(60)});
    Report begin = makeCommandReport(0x01, 0, 0);
    setReportChecksum(begin);
    Report reply{};
    std::size_t received = 0;
    ASSERT_EQ(link.transport.exchange(begin, reply, received), kSuccess);
    EXPECT_EQ(reply[3], 0x01);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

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
    link.keyboard.setFaultPlan({.failWrites = 1});
    EXPECT_EQ(link.transport.sendOnly(report), kNoReply);
}

TEST(Transport, ReplyStatusMapsTheErrorBytes) {
    Report reply{};
    const std::pair<std::uint8_t, int> cases[] = {{0x00, kSuccess},
                                                  {0x01, kSuccess},
                                                  {0xFD, kSuccess},
                                                  {0xFE, kStatusBusy},
                                                  {0xFF, kStatusError}};
    for (const auto& [status, result] : cases) {
        reply[7] = status;
        EXPECT_EQ(replyStatus(reply), result) << int{status};
    }
}

}  // namespace
}  // namespace quillmar
