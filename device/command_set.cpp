// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/command_set.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "device/profile_numbers.h"

namespace quillmar {
namespace {

constexpr auto kEndConfigPause = std::chrono::milliseconds(10);

// The report's offset field has 16 bits, so only the low 16 bits are kept: 70000 becomes 4464.
std::uint16_t offset16(long long offset) {
    return static_cast<std::uint16_t>(offset & 0xFFFF);
}

// The bytes a one-report write carries: `length` of `data`, none for a length of 0 or less. A
// length beyond the data given or beyond one report's payload is refused, so that byte 4 always
// says how many bytes the report really carries.
bool payloadLength(std::span<const std::uint8_t> data, int length, std::size_t& count) {
    // Zeroed first, so a refused length also leaves count at 0.
    count = 0;
    if (length <= 0) {
        return true;
    }
    const auto wanted = static_cast<std::size_t>(length);
    // Example: length 60 is refused as above 56; length 20 with 10 bytes of data is refused;
    // length 20 with 30 bytes gives count 20.
    if (wanted > kPayloadSize || wanted > data.size()) {
        return false;
    }
    count = wanted;
    return true;
}

}  // namespace

CommandSet::CommandSet(Transport& transport, const ConnectionState& connection, Pause pause)
    : transport_(transport), connection_(connection), pause_(std::move(pause)) {}

int CommandSet::single(Report& report, std::span<std::uint8_t> replyData) {
    // The checksum is set here, after the caller has filled every other byte, as setReportChecksum
    // requires.
    setReportChecksum(report);
    Report reply{};
    std::size_t received = 0;
    const int result = transport_.exchange(report, reply, received);
    // A transport failure is passed on as it is, and replyData is left untouched.
    if (result != kSuccess) {
        return result;
    }
    // Only a reply whose status is kSuccess has its payload copied; any other status leaves
    // replyData as it was.
    const int status = replyStatus(reply);
    if (status == kSuccess) {
        // At most 56 bytes are copied; a shorter replyData, empty for the write commands, takes
        // only as many as it holds.
        std::copy_n(reply.begin() + kPayloadOffset, std::min(replyData.size(), kPayloadSize),
                    replyData.begin());
    }
    return status;
}

int CommandSet::BeginConfig() {
    // The group counts from here, whatever the keyboard answers: its EndConfig follows.
    transport_.groupBegun();
    Report report = makeCommandReport(kOpBeginConfig, 0, 0);
    return single(report, {});
}

int CommandSet::EndConfig() {
    Report report = makeCommandReport(kOpEndConfig, 0, 0);
    // The pause comes before the report is sent, and groupEnded follows whatever single returned,
    // so the transport never stays in a group after an EndConfig.
    pause_(kEndConfigPause, {});
    const int result = single(report, {});
    transport_.groupEnded();
    return result;
}

int CommandSet::ReadDeviceInfo(std::span<std::uint8_t> out) {
    // A buffer under 44 bytes is refused before anything is sent; only the first 44 bytes of out
    // are filled.
    if (out.size() < kDeviceInfoSize) {
        return kNoReply;
    }
    Report report = makeCommandReport(kOpReadDeviceInfo, kDeviceInfoSize, 0);
    return single(report, out.first(kDeviceInfoSize));
}

int CommandSet::WriteDeviceInfo(std::span<const std::uint8_t> info) {
    if (info.size() < kDeviceInfoSize) {
        return kNoReply;
    }
    Report report = makeCommandReport(kOpWriteDeviceInfo, kDeviceInfoSize, 0);
    std::copy_n(info.begin(), kDeviceInfoSize, report.begin() + kPayloadOffset);
    // Set before sending, so a write that fails still counts as sent, as changesSent promises.
    changesSent_ = true;
    return single(report, {});
}

int CommandSet::ReadParameters(std::span<std::uint8_t> out, int length, int offset) {
    // The whole 56-byte payload of the reply is copied, so out must hold 56 bytes even when length
    // asks for fewer.
    if (out.size() < kPayloadSize) {
        return kNoReply;
    }
    Report report =
        makeCommandReport(kOpReadParameters, static_cast<std::uint8_t>(length), offset16(offset));
    return single(report, out.first(kPayloadSize));
}

int CommandSet::WriteParameters(std::span<const std::uint8_t> data, int length, int offset) {
    std::size_t count = 0;
    if (!payloadLength(data, length, count)) {
        return kNoReply;
    }
    Report report =
        makeCommandReport(kOpWriteParameters, static_cast<std::uint8_t>(count), offset16(offset));
    std::copy_n(data.begin(), count, report.begin() + kPayloadOffset);
    changesSent_ = true;
    return single(report, {});
}

int CommandSet::chunked(std::uint8_t opcode, std::size_t total, std::uint16_t baseOffset,
                        std::span<const std::uint8_t> data, std::span<std::uint8_t> out) {
    // The report is not cleared between chunks: after a short last chunk the bytes beyond it
    // still hold the previous chunk's data, as the keyboard has always received them.
    Report report = makeCommandReport(opcode, 0, 0);
    // Example: a total of 130 goes in chunks of 56, 56 and 18 at offsets base, base+56 and
    // base+112; the first failing chunk ends the loop with its result, the earlier chunks having
    // been sent already.
    for (std::size_t k = 0; k < total; k += kPayloadSize) {
        const std::size_t length = std::min(kPayloadSize, total - k);
        report[kLengthByte] = static_cast<std::uint8_t>(length);
        setReportOffset(report, offset16(baseOffset + static_cast<long long>(k)));
        // A read passes no data, so only the length, offset and checksum change between its
        // reports.
        if (!data.empty()) {
            std::copy_n(data.begin() + static_cast<long>(k), length,
                        report.begin() + kPayloadOffset);
        }
        setReportChecksum(report);
        Report reply{};
        std::size_t received = 0;
        const int result = transport_.exchange(report, reply, received);
        if (result != kSuccess) {
            return result;
        }
        const int status = replyStatus(reply);
        if (status != kSuccess) {
            return status;
        }
        // Each chunk's reply lands at the same position k in out that the chunk has in the whole
        // transfer.
        if (!out.empty()) {
            std::copy_n(reply.begin() + kPayloadOffset, length, out.begin() + static_cast<long>(k));
        }
    }
    return kSuccess;
}

int CommandSet::chunkedRead(std::uint8_t opcode, std::span<std::uint8_t> out, std::size_t total,
                            std::uint16_t baseOffset) {
    // out must hold the whole transfer; a total of 0 sends nothing and gives kSuccess.
    if (out.size() < total) {
        return kNoReply;
    }
    return chunked(opcode, total, baseOffset, {}, out);
}

int CommandSet::chunkedWrite(std::uint8_t opcode, std::span<const std::uint8_t> data,
                             std::size_t total, std::uint16_t baseOffset) {
    if (data.size() < total) {
        return kNoReply;
    }
    // Set before the first chunk, whatever the chunks give.
    changesSent_ = true;
    return chunked(opcode, total, baseOffset, data, {});
}

int CommandSet::ReadKeyTable(std::span<std::uint8_t> out, int profile) {
    // Checked before anything is sent, so no report goes out for a bad profile.
    if (!isEditableProfile(profile)) {
        return kBadProfile;
    }
    // Each profile's table sits at size times profile: with a size of 400, profile 2 starts at
    // offset 800.
    const int size = connection_.keyTableSize;
    return chunkedRead(kOpReadKeyTable, out, static_cast<std::size_t>(size),
                       offset16(static_cast<long long>(size) * profile));
}

int CommandSet::WriteKeyTable(std::span<const std::uint8_t> data, int profile) {
    if (!isEditableProfile(profile)) {
        return kBadProfile;
    }
    const int size = connection_.keyTableSize;
    return chunkedWrite(kOpWriteKeyTable, data, static_cast<std::size_t>(size),
                        offset16(static_cast<long long>(size) * profile));
}

// No profile here: the macro area is read from offset 0 for as many bytes as the caller asks.
int CommandSet::ReadMacroArea(std::span<std::uint8_t> out, std::size_t byteCount) {
    return chunkedRead(kOpReadMacroArea, out, byteCount, 0);
}

int CommandSet::WriteMacroArea(std::span<const std::uint8_t> data, std::size_t byteCount) {
    return chunkedWrite(kOpWriteMacroArea, data, byteCount, 0);
}

int CommandSet::DeviceTest() {
    Report report = makeCommandReport(kOpDeviceTest, 0, 0);
    return single(report, {});
}

int CommandSet::ReadDefaultKeyTable(std::span<std::uint8_t> out) {
    // The same size as one profile's key table, read from offset 0.
    return chunkedRead(kOpReadDefaultKeyTable, out,
                       static_cast<std::size_t>(connection_.keyTableSize.load()), 0);
}

int CommandSet::WriteKeyColors(std::span<const std::uint8_t> data, int length, int firstKeyPosition,
                               int profile) {
    // Example: profile 1 with first key position 4 gives 512 + 12 = 524; offset16 then keeps the
    // low 16 bits.
    const long long offset =
        static_cast<long long>(kKeyColorTableStride) * profile + 3LL * firstKeyPosition;
    std::size_t count = 0;
    if (!payloadLength(data, length, count)) {
        return kNoReply;
    }
    Report report =
        makeCommandReport(kOpWriteKeyColors, static_cast<std::uint8_t>(count), offset16(offset));
    std::copy_n(data.begin(), count, report.begin() + kPayloadOffset);
    changesSent_ = true;
    return single(report, {});
}

int CommandSet::EnterBootMode() {
    // The boot-mode request carries no checksum and gets no reply.
    const Report report = makeCommandReport(kOpEnterBootMode, kOpEnterBootMode, 0);
    // The transport's result for the write is returned as it is.
    return transport_.sendOnly(report);
}

}  // namespace quillmar
