// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/command_report.h"

#include <algorithm>

namespace quillmar {

std::uint16_t reportChecksum(std::span<const std::uint8_t, kReportSize> report) {
    unsigned sum = 0;
    // Bytes 0..2 are left out, so the checksum bytes can be written after summing without changing
    // the sum.
    for (std::size_t i = kOpcodeByte; i < kReportSize; ++i) {
        sum += report[i];
    }
    return static_cast<std::uint16_t>(sum);  // at most 61 * 255 = 15555
}

void setReportChecksum(std::span<std::uint8_t, kReportSize> report) {
    const std::uint16_t sum = reportChecksum(report);
    // Example: a sum of 0x1234 puts 0x34 in byte 1 and 0x12 in byte 2.
    report[kChecksumLowByte] = static_cast<std::uint8_t>(sum & 0xFF);
    report[kChecksumHighByte] = static_cast<std::uint8_t>(sum >> 8);
}

void setReportOffset(std::span<std::uint8_t, kReportSize> report, std::uint16_t offset) {
    report[kOffsetLowByte] = static_cast<std::uint8_t>(offset & 0xFF);
    report[kOffsetHighByte] = static_cast<std::uint8_t>(offset >> 8);
}

std::uint16_t reportOffset(std::span<const std::uint8_t, kReportSize> report) {
    // Reads back what setReportOffset stored: byte 5 is the low byte, byte 6 the high.
    return static_cast<std::uint16_t>(report[kOffsetLowByte] | (report[kOffsetHighByte] << 8));
}

Report makeCommandReport(std::uint8_t opcode, std::uint8_t length, std::uint16_t offset) {
    // Value-initialised: every byte not set below, the checksum and the payload included, is zero.
    Report report{};
    report[kReportIdByte] = kCommandReportId;
    report[kOpcodeByte] = opcode;
    report[kLengthByte] = length;
    setReportOffset(report, offset);
    return report;
}

Report frameOf(std::span<const std::uint8_t> request) {
    Report frame{};
    // A 10-byte request fills bytes 0..9 and leaves the rest zero; a 100-byte one keeps only its
    // first 64.
    std::copy_n(request.begin(), std::min(request.size(), kReportSize), frame.begin());
    return frame;
}

}  // namespace quillmar
