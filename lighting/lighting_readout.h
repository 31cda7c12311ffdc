// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading what the lighting panel shows: the device information (effect list, active profile)
// and the four lighting records, read as one group.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "device/command_set.h"
#include "lighting/lighting_record.h"

namespace quillmar {

struct LightingReadout {
    std::array<std::uint8_t, kDeviceInfoSize> deviceInfo{};
    std::vector<std::uint8_t> effects;  // effect list, slot order
    std::array<LightingRecordBytes, kLightingSlotCount> records{};
    // Every ReadParameters was answered; records that were not read are zeros.
    bool recordsRead = false;
    // Which slots' records were read.
    std::array<bool, kLightingSlotCount> slotRead{};

    int activeProfile() const { return deviceInfo[kDeviceInfoActiveProfile]; }
    int macroSpace() const { return deviceInfo[kDeviceInfoMacroUnits] * 128; }
    LightingRecord record(int slot) const;
};

// ReadDeviceInfo; then BeginConfig, ReadParameters of 56 bytes at 0, 32, 64 and 96 (the first
// 32 bytes of each reply are a slot's record), EndConfig. Nothing when the device information
// can't be read (and then nothing else is sent).
std::optional<LightingReadout> readLightingRecords(CommandSet& commands);

// The same, with `insideGroup` run right after BeginConfig, before the records are read, with
// the device information and effect list already in the readout (the window loads the present
// user mode there).
std::optional<LightingReadout> readLightingRecords(
    CommandSet& commands, const std::function<void(const LightingReadout&)>& insideGroup);

}  // namespace quillmar
