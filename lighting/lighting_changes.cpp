// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lighting/lighting_changes.h"

#include <vector>

#include "lighting/effect_list.h"
#include "lighting/parameter_writes.h"

namespace quillmar {
namespace {

// Joins the codes with single spaces; to_string gets each uint8_t promoted, so it prints numbers,
// not characters. For example, {1, 5, 20} gives "1 5 20", and an empty list gives "none".
std::string effectListText(std::span<const std::uint8_t> effects) {
    std::string list;
    for (const std::uint8_t code : effects) {
        list += (list.empty() ? "" : " ") + std::to_string(code);
    }
    return list.empty() ? "none" : list;
}

}  // namespace

// The checks run in order and return the first reason as text; nullopt means the changes may be
// sent. Only the effect is checked against the keyboard's list. Effect 19 is refused even when the
// keyboard lists it, because it has no settings.
std::optional<std::string> refuseLightingChanges(const LightingChanges& changes, int slot,
                                                 std::span<const std::uint8_t> effects) {
    // Any slot outside 0..kLightingSlotCount-1 is refused with the number the keyboard reported.
    if (slot < 0 || slot >= kLightingSlotCount) {
        return "the keyboard reports active profile " + std::to_string(slot) +
               ", which has no lighting record";
    }
    if (slot == kNoProfileSlot) {
        return std::string(
            "the keyboard has no profile selected whose lighting can be edited; choose one with "
            "'profile 0|1|2'");
    }
    if (changes.effect) {
        if (effectPosition(effects, *changes.effect) < 0) {
            return "effect " + std::to_string(*changes.effect) +
                   " is not among the keyboard's effects (" + effectListText(effects) + ")";
        }
        if (!effectHasSettings(*changes.effect)) {
            return "effect " + std::to_string(*changes.effect) +
                   " has no settings the program writes";
        }
    }
    return std::nullopt;
}

std::optional<std::string> sendLightingChanges(CommandSet& commands, int slot,
                                               const LightingChanges& changes,
                                               LightingRecord& record) {
    // Each part is one writeFieldGroup call and counts as taken only when it returns kSuccess.
    const auto taken = [&](const std::vector<FieldWrite>& writes) {
        return writeFieldGroup(commands, slot, writes) == kSuccess;
    };
    // The parts are sent in a fixed order and the first failure returns that part's name. The
    // record is updated only after its part was taken, so it reflects exactly what was sent.
    // Effect, direction and colour are sent even when they equal the record, while brightness,
    // speed and multicolour are skipped when unchanged.
    if (changes.effect) {
        // Uses the record's multicolour as it is before any multicolour or colour change in this
        // same call.
        if (!taken(effectWrites(*changes.effect, record.multicolour))) {
            return "effect";
        }
        record.effectCode = static_cast<std::uint8_t>(*changes.effect);
    }
    if (changes.brightness && *changes.brightness != record.brightness) {
        if (!taken(brightnessWrites(*changes.brightness))) {
            return "brightness";
        }
        record.brightness = *changes.brightness;
    }
    if (changes.speed && *changes.speed != record.speed) {
        if (!taken(speedWrites(*changes.speed))) {
            return "speed";
        }
        record.speed = *changes.speed;
    }
    if (changes.direction) {
        if (!taken(directionWrites(*changes.direction))) {
            return "direction";
        }
        record.direction = *changes.direction;
    }
    if (changes.colour) {
        if (!taken(colourWrites(*changes.colour))) {
            return "colour";
        }
        // After a colour write the record's multicolour is set to false. A later request for
        // multicolour false therefore compares equal and sends nothing, while a request for true
        // is still sent.
        record.colour = *changes.colour;
        record.multicolour = false;
    }
    if (changes.multicolour && *changes.multicolour != record.multicolour) {
        if (!taken(multicolourWrites(*changes.multicolour))) {
            return "multicolour setting";
        }
        record.multicolour = *changes.multicolour;
    }
    // Reached only when every requested part was taken or skipped as unchanged.
    return std::nullopt;
}

}  // namespace quillmar
