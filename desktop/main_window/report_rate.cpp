// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/main_window/report_rate.h"

#include <algorithm>
#include <array>

#include "lighting/lighting_record.h"

namespace quillmar {

// Reads the slot's parameter block between BeginConfig and EndConfig and returns its report-rate
// field, clamped to kMaxReportRate; a slot outside the lighting slots or a failed read gives
// nothing.
std::optional<int> readReportRate(CommandSet& commands, int slot) {
    if (slot < 0 || slot >= kLightingSlotCount) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 56> reply{};
    commands.BeginConfig();
    const int result = commands.ReadParameters(reply, 56, lightingFieldOffset(slot, 0));
    commands.EndConfig();
    if (result != kSuccess) {
        return std::nullopt;
    }
    // A stored 7 with a maximum of 3 reads as 3.
    return std::min<int>(reply[kFieldReportRate], kMaxReportRate);
}

}  // namespace quillmar
