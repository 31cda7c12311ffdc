// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lighting/lighting_readout.h"

#include <algorithm>

#include "lighting/effect_list.h"

namespace quillmar {

LightingRecord LightingReadout::record(int slot) const {
    return LightingRecord::fromBytes(records[static_cast<std::size_t>(slot)]);
}

std::optional<LightingReadout> readLightingRecords(CommandSet& commands) {
    return readLightingRecords(commands, {});
}

std::optional<LightingReadout> readLightingRecords(
    CommandSet& commands, const std::function<void(const LightingReadout&)>& insideGroup) {
    LightingReadout readout;
    // When the device information can't be read, nothing else is sent, not even BeginConfig.
    if (commands.ReadDeviceInfo(readout.deviceInfo) != kSuccess) {
        return std::nullopt;
    }
    readout.effects = effectListOfDeviceInfo(readout.deviceInfo);
    commands.BeginConfig();
    if (insideGroup) {
        insideGroup(readout);
    }
    // Set before the loop and cleared by any unanswered read, so it stays true only when all four
    // slots answered.
    readout.recordsRead = true;
    for (int slot = 0; slot < kLightingSlotCount; ++slot) {
        std::array<std::uint8_t, 56> reply{};
        // Each reply is 56 bytes, but only its first 32 are kept; slot 2, for example, is read at
        // offset 64. A slot that fails keeps its zeroed record, and the slots after it are still
        // read.
        if (commands.ReadParameters(reply, 56, lightingFieldOffset(slot, 0)) != kSuccess) {
            readout.recordsRead = false;
            continue;
        }
        std::copy_n(reply.begin(), kLightingRecordSize,
                    readout.records[static_cast<std::size_t>(slot)].begin());
        readout.slotRead[static_cast<std::size_t>(slot)] = true;
    }
    commands.EndConfig();
    return readout;
}

}  // namespace quillmar
