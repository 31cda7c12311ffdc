// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The simulated keyboard's firmware: its memories and how it answers each command report.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "device/keyboard_models.h"
#include "sim/command_frame.h"

namespace quillmar::sim {

inline constexpr std::uint8_t kStatusOk = 0x00;
inline constexpr std::uint8_t kStatusRejected = 0xFF;     // unknown opcode, out of range
inline constexpr std::uint8_t kStatusBadChecksum = 0xFE;  // the report's checksum is wrong

// Device info block: byte 10 the active profile, byte 11 the macro memory in units of 128 bytes.
inline constexpr std::size_t kDeviceInfoBytes = 44;
inline constexpr std::size_t kActiveProfileAt = 10;
inline constexpr std::size_t kMacroUnitsAt = 11;

inline constexpr std::size_t kParameterAreaSize = 256;
inline constexpr std::size_t kKeyColorTableSize = 4 * 512;
inline constexpr std::uint8_t kFactoryMacroUnits = 0xFF;  // 32640 bytes of macro memory

// Everything the keyboard keeps. Sizes follow the model.
struct FirmwareMemory {
    std::array<std::uint8_t, kDeviceInfoBytes> deviceInfo{};
    std::array<std::uint8_t, kParameterAreaSize> parameters{};
    std::vector<std::uint8_t> keyTables;        // 3 x key table size
    std::vector<std::uint8_t> defaultKeyTable;  // key table size
    std::array<std::uint8_t, kKeyColorTableSize> keyColors{};
    std::vector<std::uint8_t> macroArea;  // device info byte 11 x 128

    bool operator==(const FirmwareMemory&) const = default;
};

// Factory state: profile 0 active, effects 1..20, default lighting records, key tables equal to
// the default key table, white key colours, an empty macro area.
FirmwareMemory factoryMemory(const KeyboardModel& model);

class KeyboardFirmware {
public:
    explicit KeyboardFirmware(const KeyboardModel& model);

    const KeyboardModel& model() const { return model_; }
    FirmwareMemory& memory() { return memory_; }
    const FirmwareMemory& memory() const { return memory_; }

    // Answers one command report. Nothing for a report that gets no reply: the boot mode
    // request, and any report a keyboard ignores (byte 7 not 0, or a request with opcode 0xEE
    // that is not exactly the boot mode request).
    std::optional<Frame> handle(const Frame& request);

    bool inConfigGroup() const { return inConfigGroup_; }
    bool bootModeRequested() const { return bootModeRequested_; }
    // The boot loader has finished (the update program ended): the firmware runs again, its
    // memories as they were, out of any command group.
    void leaveBootMode() {
        bootModeRequested_ = false;
        inConfigGroup_ = false;
    }
    // Set by every command that changed a memory; cleared by the caller once saved.
    bool dirty() const { return dirty_; }
    void clearDirty() { dirty_ = false; }

    // What the user does with keyboard shortcuts.
    void selectProfile(int profile);
    void stepBrightness(int delta);

private:
    std::uint8_t apply(const CommandFrame& command, Frame& reply);
    std::uint8_t readRange(const std::uint8_t* memory, std::size_t size, std::size_t offset,
                           std::size_t length, Frame& reply) const;
    std::uint8_t writeRange(std::uint8_t* memory, std::size_t size, std::size_t offset,
                            std::size_t length, const CommandFrame& command);

    KeyboardModel model_;
    FirmwareMemory memory_;
    bool inConfigGroup_ = false;
    bool bootModeRequested_ = false;
    bool dirty_ = false;
};

}  // namespace quillmar::sim
