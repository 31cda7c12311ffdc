// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/keyboard_firmware.h"

#include <algorithm>

#include "sim/default_key_table.h"

namespace quillmar::sim {
namespace {

// Effect 1, brightness 24, speed 2, direction 0, multicolour, green, report rate 0, red choice.
constexpr std::array<std::uint8_t, 9> kDefaultLightingRecord{0x01, 0x18, 0x02, 0x00, 0xFF,
                                                             0x00, 0xFF, 0x00, 0x08};
// Upper bound for stepBrightness; the default lighting record starts at this value (0x18).
constexpr std::uint8_t kMaxBrightness = 24;

}  // namespace

// Device info bytes 12..31 hold the codes 1..20. keyTableSize must not exceed the 512 bytes of the
// factory table. For example, a 378-byte table gives 1134 bytes of keyTables, and the macro area
// is 255 x 128 = 32640 bytes.
FirmwareMemory factoryMemory(const KeyboardModel& model) {
    FirmwareMemory memory;
    const auto tableSize = static_cast<std::size_t>(model.keyTableSize);
    // Bytes 0..9: a firmware identity the program writes back untouched.
    constexpr std::array<std::uint8_t, 10> identity{'T', 'K', '7', '4', 0x01, 0x02, 0, 0, 0, 0};
    std::copy(identity.begin(), identity.end(), memory.deviceInfo.begin());
    memory.deviceInfo[kActiveProfileAt] = 0;
    memory.deviceInfo[kMacroUnitsAt] = kFactoryMacroUnits;
    for (std::uint8_t code = 1; code <= 20; ++code) {
        memory.deviceInfo[12 + code - 1] = code;
    }
    // Four records, at 0, 32, 64 and 96; the fourth is the one stepBrightness changes while byte
    // 10 reads 3 (no profile).
    for (std::size_t profile = 0; profile < 4; ++profile) {
        std::copy(kDefaultLightingRecord.begin(), kDefaultLightingRecord.end(),
                  memory.parameters.begin() + static_cast<long>(32 * profile));
    }
    const auto& defaults = factoryDefaultKeyTable();
    // Only the first keyTableSize bytes of the factory table are kept.
    memory.defaultKeyTable.assign(defaults.begin(),
                                  defaults.begin() + static_cast<long>(tableSize));
    for (int profile = 0; profile < 3; ++profile) {
        memory.keyTables.insert(memory.keyTables.end(), memory.defaultKeyTable.begin(),
                                memory.defaultKeyTable.end());
    }
    memory.keyColors.fill(0xFF);
    memory.macroArea.assign(static_cast<std::size_t>(kFactoryMacroUnits) * 128, 0);
    memory.macroArea[0] = 0xAA;  // marker 0x55AA, little-endian
    memory.macroArea[1] = 0x55;
    memory.macroArea[2] = 16;  // total length: the header alone
    return memory;
}

KeyboardFirmware::KeyboardFirmware(const KeyboardModel& model)
    : model_(model), memory_(factoryMemory(model)) {}

// The boot mode opcode is checked before the reserved byte and the checksum, so it never gets a
// reply. A bad checksum gets a 0xFE reply and changes nothing. Otherwise apply may fill the
// payload of the reply and sets its status byte.
std::optional<Frame> KeyboardFirmware::handle(const Frame& request) {
    const CommandFrame command = decodeFrame(request);
    if (command.opcode == static_cast<std::uint8_t>(Command::EnterBootMode)) {
        // Only the exact request: anything else with this opcode is not a command.
        if (!isBootModeRequest(request)) {
            return std::nullopt;
        }
        bootModeRequested_ = true;
        return std::nullopt;
    }
    if (command.reserved != 0) {
        return std::nullopt;  // not a frame of the protocol: the keyboard stays silent
    }
    if (!command.checksumMatches()) {
        return replyTo(request, kStatusBadChecksum);
    }
    Frame reply = replyTo(request, kStatusOk);
    reply[kReplyStatusAt] = apply(command, reply);
    return reply;
}

// Checking offset > size first keeps size - offset from wrapping. For example, size 378, offset
// 370 and length 10 is rejected because only 8 bytes remain. On rejection the reply payload is
// left as it was.
std::uint8_t KeyboardFirmware::readRange(const std::uint8_t* memory, std::size_t size,
                                         std::size_t offset, std::size_t length,
                                         Frame& reply) const {
    if (length > kFramePayloadBytes || offset > size || length > size - offset) {
        return kStatusRejected;
    }
    std::copy_n(memory + offset, length, reply.begin() + kFramePayloadAt);
    return kStatusOk;
}

// A zero-length write in range succeeds but does not set dirty_. Once set, dirty_ stays set until
// clearDirty, even if the written bytes equal the old ones.
std::uint8_t KeyboardFirmware::writeRange(std::uint8_t* memory, std::size_t size,
                                          std::size_t offset, std::size_t length,
                                          const CommandFrame& command) {
    if (length > kFramePayloadBytes || offset > size || length > size - offset) {
        return kStatusRejected;
    }
    std::copy_n(command.payload.begin(), length, memory + offset);
    dirty_ = dirty_ || length > 0;
    return kStatusOk;
}

// Each opcode's status goes into the reply. BeginConfig and EndConfig only set the group flag, and
// commands are applied whether or not a group is open.
std::uint8_t KeyboardFirmware::apply(const CommandFrame& command, Frame& reply) {
    FirmwareMemory& m = memory_;
    const std::size_t offset = command.offset;
    const std::size_t length = command.length;
    switch (static_cast<Command>(command.opcode)) {
        case Command::BeginConfig:
            inConfigGroup_ = true;
            return kStatusOk;
        case Command::EndConfig:
            inConfigGroup_ = false;
            return kStatusOk;
        case Command::DeviceTest:
            return kStatusOk;
        case Command::ReadDeviceInfo:
            // The command's offset and length are ignored; the whole 44-byte block is read.
            return readRange(m.deviceInfo.data(), m.deviceInfo.size(), 0, kDeviceInfoBytes, reply);
        case Command::WriteDeviceInfo: {
            // The whole block is overwritten from the payload.
            const std::uint8_t status =
                writeRange(m.deviceInfo.data(), m.deviceInfo.size(), 0, kDeviceInfoBytes, command);
            // The macro memory is what the keyboard has, whatever the host writes back.
            m.deviceInfo[kMacroUnitsAt] = static_cast<std::uint8_t>(m.macroArea.size() / 128);
            return status;
        }
        case Command::ReadParameters: {
            // The reply always carries 56 bytes from the offset, as far as the area reaches.
            if (offset >= m.parameters.size()) {
                return kStatusRejected;
            }
            const std::size_t available =
                std::min(kFramePayloadBytes, m.parameters.size() - offset);
            std::copy_n(m.parameters.begin() + static_cast<std::ptrdiff_t>(offset), available,
                        reply.begin() + kFramePayloadAt);
            return kStatusOk;
        }
        case Command::WriteParameters:
            return writeRange(m.parameters.data(), m.parameters.size(), offset, length, command);
        case Command::ReadKeyTable:
            return readRange(m.keyTables.data(), m.keyTables.size(), offset, length, reply);
        case Command::WriteKeyTable:
            return writeRange(m.keyTables.data(), m.keyTables.size(), offset, length, command);
        case Command::ReadMacroArea:
            return readRange(m.macroArea.data(), m.macroArea.size(), offset, length, reply);
        case Command::WriteMacroArea:
            return writeRange(m.macroArea.data(), m.macroArea.size(), offset, length, command);
        case Command::ReadDefaultKeyTable:
            return readRange(m.defaultKeyTable.data(), m.defaultKeyTable.size(), offset, length,
                             reply);
        case Command::WriteKeyColors:
            return writeRange(m.keyColors.data(), m.keyColors.size(), offset, length, command);
        default:
            return kStatusRejected;
    }
}

// The byte is written as given, with no range check here.
void KeyboardFirmware::selectProfile(int profile) {
    memory_.deviceInfo[kActiveProfileAt] = static_cast<std::uint8_t>(profile);
    dirty_ = true;
}

// A profile byte of 3 or above uses record 3. The sum is taken as an int, so with brightness 0 and
// delta -1 it clamps to 0 instead of wrapping, and 24 + 1 stays 24. dirty_ is set even when the
// value did not change.
void KeyboardFirmware::stepBrightness(int delta) {
    const int profile = std::min<int>(memory_.deviceInfo[kActiveProfileAt], 3);
    std::uint8_t& brightness = memory_.parameters[static_cast<std::size_t>(32 * profile + 1)];
    brightness = static_cast<std::uint8_t>(std::clamp(brightness + delta, 0, int{kMaxBrightness}));
    dirty_ = true;
}

}  // namespace quillmar::sim
