// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A set of lighting changes for the active profile, as quillmar-cli's options and the D-Bus
// service's SetLighting ask for them: checked against the keyboard's effect list, then sent in a
// fixed order, each change as its own group, exactly as the lighting panel sends it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "device/command_set.h"
#include "lighting/lighting_record.h"

namespace quillmar {

struct LightingChanges {
    std::optional<int> effect;
    std::optional<std::uint8_t> brightness;
    std::optional<std::uint8_t> speed;
    std::optional<std::uint8_t> direction;
    std::optional<RgbColour> colour;
    std::optional<bool> multicolour;

    bool any() const { return effect || brightness || speed || direction || colour || multicolour; }
};

// Why the changes can't be made on a keyboard whose active profile is `slot` and which offers
// `effects`; nothing when they can.
std::optional<std::string> refuseLightingChanges(const LightingChanges& changes, int slot,
                                                 std::span<const std::uint8_t> effects);

// Sends the changes in the order effect, brightness, speed, direction, colour, multicolour, and
// keeps `record` in step as the panel keeps its state. A brightness, speed or multicolour equal to
// the record's is not sent again, as with the sliders. Stops at the first group the keyboard does
// not take and returns what that was ("effect", "brightness", ..., "multicolour setting");
// nothing when every group was taken.
std::optional<std::string> sendLightingChanges(CommandSet& commands, int slot,
                                               const LightingChanges& changes,
                                               LightingRecord& record);

}  // namespace quillmar
