#include "sim/keyboard_firmware.h"

#include <algorithm>

#include "device/command_set.h"
#include "sim/default_key_table.h"

namespace quillmar::sim {
namespace {

// Effect 1, brightness 24, speed 2, direction 0, multicolour, green, report rate 0, red choice.
constexpr std::array<std::uint8_t, 9> kDefaultLightingRecord{0x01, 0x18, 0x02, 0x00, 0xFF,
                                                             0x00, 0xFF, 0x00, 0x08};
constexpr std::uint8_t kMaxBrightness = 24;

}  // namespace

FirmwareMemory factoryMemory(const KeyboardModel& model) {
    FirmwareMemory memory;
    const auto tableSize = static_cast<std::size_t>(model.keyTableSize);
    // Bytes 0..9: a firmware identity the program writes back untouched.
    constexpr std::array<std::uint8_t, 10> identity{'T', 'K', '7', '4', 0x01, 0x02, 0, 0, 0, 0};
    std::copy(identity.begin(), identity.end(), memory.deviceInfo.begin());
    memory.deviceInfo[kDeviceInfoActiveProfile] = 0;
    memory.deviceInfo[kDeviceInfoMacroUnits] = kFactoryMacroUnits;
    for (std::uint8_t code = 1; code <= 20; ++code) {
        memory.deviceInfo[12 + code - 1] = code;
    }
    for (std::size_t profile = 0; profile < 4; ++profile) {
        std::copy(kDefaultLightingRecord.begin(), kDefaultLightingRecord.end(),
                  memory.parameters.begin() + static_cast<long>(32 * profile));
    }
    const auto& defaults = factoryDefaultKeyTable();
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

std::optional<Report> KeyboardFirmware::handle(const Report& request) {
    const std::uint8_t opcode = request[kOpcodeByte];
    if (opcode == kOpEnterBootMode && request[kLengthByte] == kOpEnterBootMode) {
        bootModeRequested_ = true;
        return std::nullopt;
    }
    Report reply{};
    std::copy_n(request.begin(), kPayloadOffset, reply.begin());
    const std::uint16_t sum = reportChecksum(request);
    if (request[kChecksumLowByte] != (sum & 0xFF) || request[kChecksumHighByte] != (sum >> 8)) {
        reply[kStatusByte] = kStatusBadChecksum;
        return reply;
    }
    reply[kStatusByte] = apply(opcode, request[kLengthByte], reportOffset(request), request, reply);
    return reply;
}

std::uint8_t KeyboardFirmware::readRange(const std::uint8_t* memory, std::size_t size,
                                         std::size_t offset, std::size_t length,
                                         Report& reply) const {
    if (length > kPayloadSize || offset > size || length > size - offset) {
        return kStatusRejected;
    }
    std::copy_n(memory + offset, length, reply.begin() + kPayloadOffset);
    return kStatusOk;
}

std::uint8_t KeyboardFirmware::writeRange(std::uint8_t* memory, std::size_t size,
                                          std::size_t offset, std::size_t length,
                                          const Report& request) {
    if (length > kPayloadSize || offset > size || length > size - offset) {
        return kStatusRejected;
    }
    std::copy_n(request.begin() + kPayloadOffset, length, memory + offset);
    dirty_ = dirty_ || length > 0;
    return kStatusOk;
}

std::uint8_t KeyboardFirmware::apply(std::uint8_t opcode, std::uint8_t length, std::uint16_t offset,
                                     const Report& request, Report& reply) {
    FirmwareMemory& m = memory_;
    switch (opcode) {
        case kOpBeginConfig:
            inConfigGroup_ = true;
            return kStatusOk;
        case kOpEndConfig:
            inConfigGroup_ = false;
            return kStatusOk;
        case kOpDeviceTest:
            return kStatusOk;
        case kOpReadDeviceInfo:
            return readRange(m.deviceInfo.data(), m.deviceInfo.size(), 0, kDeviceInfoSize, reply);
        case kOpWriteDeviceInfo: {
            const std::uint8_t status =
                writeRange(m.deviceInfo.data(), m.deviceInfo.size(), 0, kDeviceInfoSize, request);
            // The macro memory is what the keyboard has, whatever the host writes back.
            m.deviceInfo[kDeviceInfoMacroUnits] =
                static_cast<std::uint8_t>(m.macroArea.size() / 128);
            return status;
        }
        case kOpReadParameters: {
            // The reply always carries 56 bytes from the offset, as far as the area reaches.
            if (offset >= m.parameters.size()) {
                return kStatusRejected;
            }
            const std::size_t available = std::min(kPayloadSize, m.parameters.size() - offset);
            std::copy_n(m.parameters.begin() + offset, available, reply.begin() + kPayloadOffset);
            return kStatusOk;
        }
        case kOpWriteParameters:
            return writeRange(m.parameters.data(), m.parameters.size(), offset, length, request);
        case kOpReadKeyTable:
            return readRange(m.keyTables.data(), m.keyTables.size(), offset, length, reply);
        case kOpWriteKeyTable:
            return writeRange(m.keyTables.data(), m.keyTables.size(), offset, length, request);
        case kOpReadMacroArea:
            return readRange(m.macroArea.data(), m.macroArea.size(), offset, length, reply);
        case kOpWriteMacroArea:
            return writeRange(m.macroArea.data(), m.macroArea.size(), offset, length, request);
        case kOpReadDefaultKeyTable:
            return readRange(m.defaultKeyTable.data(), m.defaultKeyTable.size(), offset, length,
                             reply);
        case kOpWriteKeyColors:
            return writeRange(m.keyColors.data(), m.keyColors.size(), offset, length, request);
        default:
            return kStatusRejected;
    }
}

void KeyboardFirmware::selectProfile(int profile) {
    memory_.deviceInfo[kDeviceInfoActiveProfile] = static_cast<std::uint8_t>(profile);
    dirty_ = true;
}

void KeyboardFirmware::stepBrightness(int delta) {
    const int profile = std::min<int>(memory_.deviceInfo[kDeviceInfoActiveProfile], 3);
    std::uint8_t& brightness = memory_.parameters[static_cast<std::size_t>(32 * profile + 1)];
    brightness = static_cast<std::uint8_t>(std::clamp(brightness + delta, 0, int{kMaxBrightness}));
    dirty_ = true;
}

}  // namespace quillmar::sim
