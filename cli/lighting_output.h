// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How lighting records are printed by "info" and "lighting".
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_json.h"
#include "lighting/lighting_readout.h"
#include "lighting/lighting_record.h"

namespace quillmar {

// What "info", "report-rate" and "lighting" print, whether read from the keyboard or from the
// desktop program's service.
struct LightingSummary {
    int activeProfile = -1;
    long long macroSpace = 0;  // bytes
    std::vector<std::uint8_t> effects;
    std::array<LightingRecord, kLightingSlotCount> records{};
};

LightingSummary lightingSummary(const LightingReadout& readout);

// The effect's name from the language file ("MODE" section); empty when it has none.
std::string effectName(int code);

// "Profile 1: effect 5 (Breathing), brightness 24, ..." (slot 3: "No profile (slot 3): ...").
void printLightingRecord(std::ostream& out, int slot, const LightingRecord& record);

// The members effect, brightness, speed, direction, multicolour, colour ("RRGGBB") and
// report_rate, added to the object in that order.
void addLightingMembers(Json& object, const LightingRecord& record);

}  // namespace quillmar
