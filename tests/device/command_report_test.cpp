// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/command_report.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillmar {
namespace {

// Opcode 1 with zero length and offset sums to 1, which is stored low byte first in bytes 1 and 2.
TEST(CommandReport, ChecksumOfOpcodeOneIsOne) {
    Report report = makeCommandReport(0x01, 0, 0);
    setReportChecksum(report);
    EXPECT_EQ(report[1], 0x01);
    EXPECT_EQ(report[2], 0x00);
}

TEST(CommandReport, ChecksumCoversOpcodeLengthAndOffset) {
    // 0x07 + 0x38 + the offset bytes 0x7A and 0x01 add to 186, which is 0xBA with a zero high
    // byte.
    Report report = makeCommandReport(0x07, 0x38, 0x017A);
    setReportChecksum(report);
    EXPECT_EQ(reportChecksum(report), 186);
    EXPECT_EQ(report[1], 0xBA);
    EXPECT_EQ(report[2], 0x00);
}

TEST(CommandReport, ChecksumIgnoresReportIdAndItselfAndFitsSixteenBits) {
    Report report{};
    report.fill(0xFF);
    // 61 is the 64 report bytes less byte 0 and the two checksum bytes, and 61 * 255 = 15555 still
    // fits in 16 bits; zeroing bytes 0 to 2 below leaves the sum unchanged.
    EXPECT_EQ(reportChecksum(report), 61 * 255);
    report[0] = 0;
    report[1] = 0;
    report[2] = 0;
    EXPECT_EQ(reportChecksum(report), 15555);
}

TEST(CommandReport, FrameIsPaddedOrCutToSixtyFourBytes) {
    const std::vector<std::uint8_t> shortRequest{4, 0, 0, 3};
    const Report padded = frameOf(shortRequest);
    EXPECT_EQ(padded[3], 3);
    for (std::size_t i = 4; i < kReportSize; ++i) {
        EXPECT_EQ(padded[i], 0) << i;
    }
    std::vector<std::uint8_t> longRequest(100);
    for (std::size_t i = 0; i < longRequest.size(); ++i) {
        longRequest[i] = static_cast<std::uint8_t>(i);
    }
    const Report cut = frameOf(longRequest);
    // Only the first 64 of the 100 bytes are kept, so the last report byte holds 63.
    EXPECT_EQ(cut[63], 63);
}

}  // namespace
}  // namespace quillmar
