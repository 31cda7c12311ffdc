// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The 64-byte command report and its checksum.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace quillmar {

inline constexpr std::size_t kReportSize = 64;
inline constexpr std::size_t kPayloadOffset = 8;
inline constexpr std::size_t kPayloadSize = kReportSize - kPayloadOffset;  // 56
inline constexpr std::uint8_t kCommandReportId = 4;
inline constexpr std::size_t kStatusByte = 7;

using Report = std::array<std::uint8_t, kReportSize>;

// Field positions of a command report.
enum ReportByte : std::size_t {
    kReportIdByte = 0,
    kChecksumLowByte = 1,
    kChecksumHighByte = 2,
    kOpcodeByte = 3,
    kLengthByte = 4,
    kOffsetLowByte = 5,
    kOffsetHighByte = 6,
};

// The unsigned sum of bytes 3..63.
std::uint16_t reportChecksum(std::span<const std::uint8_t, kReportSize> report);
// Stores the checksum little-endian in bytes 1 and 2; call after every other byte is filled.
void setReportChecksum(std::span<std::uint8_t, kReportSize> report);

// A zeroed command report with id 4, the opcode, the length byte and the 16-bit offset.
Report makeCommandReport(std::uint8_t opcode, std::uint8_t length, std::uint16_t offset);
void setReportOffset(std::span<std::uint8_t, kReportSize> report, std::uint16_t offset);
std::uint16_t reportOffset(std::span<const std::uint8_t, kReportSize> report);

// The 64-byte frame of a request: its first 64 bytes, zero-padded when shorter.
Report frameOf(std::span<const std::uint8_t> request);

}  // namespace quillmar
