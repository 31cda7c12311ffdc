// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/lighting_output.h"

#include "config/language.h"

namespace quillmar {

std::string effectName(int code) {
    // The language file's MODE entries are looked up by the decimal code, so effect 5 is looked up
    // as "5"; kMissingText marks a code with no entry and becomes an empty name.
    std::string name = modeText(std::to_string(code));
    return name == kMissingText ? std::string{} : name;
}

LightingSummary lightingSummary(const LightingReadout& readout) {
    LightingSummary summary;
    summary.activeProfile = readout.activeProfile();
    summary.macroSpace = readout.macroSpace();
    summary.effects = readout.effects;
    for (int slot = 0; slot < kLightingSlotCount; ++slot) {
        // Every slot up to kLightingSlotCount is copied, not only the active one.
        summary.records[static_cast<std::size_t>(slot)] = readout.record(slot);
    }
    return summary;
}

void printLightingRecord(std::ostream& out, int slot, const LightingRecord& record) {
    if (slot == kNoProfileSlot) {
        out << "No profile (slot 3): ";
    } else {
        out << "Profile " << slot << ": ";
    }
    // Byte fields are widened with int{} so that the stream prints numbers instead of characters.
    out << "effect " << int{record.effectCode};
    // An effect without a name prints only its code, with no parentheses.
    if (const std::string name = effectName(record.effectCode); !name.empty()) {
        out << " (" << name << ')';
    }
    out << ", brightness " << int{record.brightness} << ", speed " << int{record.speed}
        << ", direction " << int{record.direction} << ", multicolour "
        << (record.multicolour ? "on" : "off") << ", colour " << colourHex(record.colour)
        << ", report rate " << int{record.reportRate} << '\n';
}

void addLightingMembers(Json& object, const LightingRecord& record) {
    // Bytes go in as JSON numbers and the colour as the hex text from colourHex.
    object["effect"] = record.effectCode;
    object["brightness"] = record.brightness;
    object["speed"] = record.speed;
    object["direction"] = record.direction;
    object["multicolour"] = record.multicolour;
    object["colour"] = colourHex(record.colour);
    object["report_rate"] = record.reportRate;
}

}  // namespace quillmar
