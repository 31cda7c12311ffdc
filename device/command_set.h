// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every command the program sends to the keyboard's configuration collection.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "device/command_result.h"
#include "device/connection_state.h"
#include "device/pause.h"
#include "device/transport.h"

namespace quillmar {

enum Opcode : std::uint8_t {
    kOpBeginConfig = 0x01,
    kOpEndConfig = 0x02,
    kOpReadDeviceInfo = 0x03,
    kOpWriteDeviceInfo = 0x04,
    kOpReadParameters = 0x05,
    kOpWriteParameters = 0x06,
    kOpReadKeyTable = 0x07,
    kOpWriteKeyTable = 0x08,
    kOpReadMacroArea = 0x09,
    kOpWriteMacroArea = 0x0A,
    kOpDeviceTest = 0x0D,
    kOpReadDefaultKeyTable = 0x0F,
    kOpWriteKeyColors = 0x11,
    kOpEnterBootMode = 0xEE,
};

inline constexpr std::size_t kDeviceInfoSize = 44;
inline constexpr std::size_t kDeviceInfoActiveProfile = 10;
inline constexpr std::size_t kDeviceInfoMacroUnits = 11;  // macro area size / 128
inline constexpr std::size_t kKeyColorTableStride = 512;  // bytes of one profile's key colours

// Every operation returns a CommandResult. Buffers too small for the data a command moves are
// refused with kNoReply before anything is sent.
class CommandSet {
public:
    // pause: how the 10 ms before EndConfig are waited.
    CommandSet(Transport& transport, const ConnectionState& connection,
               Pause pause = pauseOnSteadyClock);

    // BeginConfig and EndConfig mark a command group for the transport, so that a shutdown
    // lets a group finish while the keyboard answers (Transport::stop). Every BeginConfig must be
    // followed by its EndConfig, whatever the commands between them give.
    int BeginConfig();
    // Waits 10 ms before it is sent, so the keyboard has stored the group's writes.
    int EndConfig();
    int ReadDeviceInfo(std::span<std::uint8_t> out);
    int WriteDeviceInfo(std::span<const std::uint8_t> info);
    // Copies the reply's 56 data bytes into out, whatever the length.
    int ReadParameters(std::span<std::uint8_t> out, int length, int offset);
    // Sends the first `length` bytes of data; 0 or less sends no payload. A length above 56 or
    // above data.size() is refused with kNoReply, nothing sent: byte 4 of the report is always
    // the number of bytes it carries.
    int WriteParameters(std::span<const std::uint8_t> data, int length, int offset);
    // profile 0..2, otherwise kBadProfile; the table is key-table-size bytes.
    int ReadKeyTable(std::span<std::uint8_t> out, int profile);
    int WriteKeyTable(std::span<const std::uint8_t> data, int profile);
    int ReadMacroArea(std::span<std::uint8_t> out, std::size_t byteCount);
    int WriteMacroArea(std::span<const std::uint8_t> data, std::size_t byteCount);
    int DeviceTest();
    int ReadDefaultKeyTable(std::span<std::uint8_t> out);
    // The length rule of WriteParameters; the offset is the profile's colour table (512 bytes a
    // profile, 0..3) plus three bytes a key position.
    int WriteKeyColors(std::span<const std::uint8_t> data, int length, int firstKeyPosition,
                       int profile);
    // Sent without checksum and without reading a reply: kSuccess when written.
    int EnterBootMode();

    // True once a command that changes the keyboard's memories (device information, parameters,
    // key tables, macro area, key colours) has been handed to the transport, whatever its result:
    // another program that shows the keyboard should read it again.
    bool changesSent() const { return changesSent_; }

private:
    int single(Report& report, std::span<std::uint8_t> replyData);
    // Moves `total` bytes in reports of at most 56: sends `data` when given, reads into `out`.
    int chunked(std::uint8_t opcode, std::size_t total, std::uint16_t baseOffset,
                std::span<const std::uint8_t> data, std::span<std::uint8_t> out);
    int chunkedRead(std::uint8_t opcode, std::span<std::uint8_t> out, std::size_t total,
                    std::uint16_t baseOffset);
    int chunkedWrite(std::uint8_t opcode, std::span<const std::uint8_t> data, std::size_t total,
                     std::uint16_t baseOffset);

    Transport& transport_;
    const ConnectionState& connection_;
    Pause pause_;
    std::atomic<bool> changesSent_{false};
};

}  // namespace quillmar
