// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard's side of the configuration collection's 64-byte reports, decoded the way the
// keyboard's firmware reads them: report id 4, checksum in bytes 1..2 (the sum of bytes 3..63,
// low byte first), opcode, length, offset (low byte first), a zero byte and 56 payload bytes.
// The simulator keeps its own reading of the format, so tests against it check the program's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quillmar::sim {

inline constexpr std::size_t kFrameBytes = 64;
inline constexpr std::size_t kFramePayloadAt = 8;
inline constexpr std::size_t kFramePayloadBytes = 56;
inline constexpr std::uint8_t kConfigReportId = 4;
// Byte 7 of a reply: the status of the command.
inline constexpr std::size_t kReplyStatusAt = 7;

using Frame = std::array<std::uint8_t, kFrameBytes>;

// What the keyboard's firmware understands.
enum class Command : std::uint8_t {
    BeginConfig = 0x01,
    EndConfig = 0x02,
    ReadDeviceInfo = 0x03,
    WriteDeviceInfo = 0x04,
    ReadParameters = 0x05,
    WriteParameters = 0x06,
    ReadKeyTable = 0x07,
    WriteKeyTable = 0x08,
    ReadMacroArea = 0x09,
    WriteMacroArea = 0x0A,
    DeviceTest = 0x0D,
    ReadDefaultKeyTable = 0x0F,
    WriteKeyColors = 0x11,
    EnterBootMode = 0xEE,
};

struct CommandFrame {
    std::uint8_t reportId = 0;
    std::uint16_t checksum = 0;  // as the host wrote it
    std::uint8_t opcode = 0;
    std::uint8_t length = 0;
    std::uint16_t offset = 0;
    std::uint8_t reserved = 0;  // byte 7
    std::array<std::uint8_t, kFramePayloadBytes> payload{};
    std::uint16_t bodySum = 0;  // bytes 3..63 added up as they arrived

    bool checksumMatches() const { return checksum == bodySum; }
};

CommandFrame decodeFrame(const Frame& bytes);

// The one request that carries no checksum: 04 00 00 EE EE and 59 zero bytes.
bool isBootModeRequest(const Frame& bytes);

// A reply: the request's first seven bytes echoed, the status in byte 7, data from byte 8.
Frame replyTo(const Frame& request, std::uint8_t status);

}  // namespace quillmar::sim
