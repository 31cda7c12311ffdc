// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/command_frame.h"

#include <algorithm>

namespace quillmar::sim {

// Reads each field at its fixed position, two-byte fields low byte first: bytes 1..2 of 0x34 0x12
// give checksum 0x1234. bodySum is worked out separately from bytes 3..63, so checksumMatches
// compares it with what the host wrote.
CommandFrame decodeFrame(const Frame& bytes) {
    CommandFrame frame;
    frame.reportId = bytes[0];
    frame.checksum = static_cast<std::uint16_t>(bytes[1] + 256 * bytes[2]);
    frame.opcode = bytes[3];
    frame.length = bytes[4];
    frame.offset = static_cast<std::uint16_t>(bytes[5] + 256 * bytes[6]);
    frame.reserved = bytes[7];
    std::copy(bytes.begin() + kFramePayloadAt, bytes.end(), frame.payload.begin());
    unsigned sum = 0;
    for (std::size_t i = 3; i < kFrameBytes; ++i) {
        sum += bytes[i];
    }
    frame.bodySum = static_cast<std::uint16_t>(sum);  // at most 61 x 255, fits
    return frame;
}

bool isBootModeRequest(const Frame& bytes) {
    // Every byte except 0, 3 and 4 must be zero, so any checksum or payload byte makes this a
    // different request.
    Frame expected{};
    expected[0] = kConfigReportId;
    expected[3] = 0xEE;
    expected[4] = 0xEE;
    return bytes == expected;
}

Frame replyTo(const Frame& request, std::uint8_t status) {
    Frame reply{};
    // Bytes 0..6 are echoed, byte 7 takes the status, and bytes 8..63 stay zero for the caller to
    // fill.
    std::copy_n(request.begin(), kReplyStatusAt, reply.begin());
    reply[kReplyStatusAt] = status;
    return reply;
}

}  // namespace quillmar::sim
