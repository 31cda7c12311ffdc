// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The properties of the keyboard service, as one value, and which of them a change touched (each
// changed property is announced with PropertiesChanged).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lighting/lighting_readout.h"

namespace quillmar {

struct ServiceProperties {
    bool connected = false;
    std::string model;       // "320f:505b"; empty without a keyboard
    int activeProfile = -1;  // 0..2, 3 the profile that can't be edited, -1 unknown
    int reportRate = -1;     // of the active profile; -1 unknown
    int effect = -1;
    int brightness = -1;
    int speed = -1;
    bool unappliedEdits = false;
    // The window's edit history has a step to undo, to redo.
    bool canUndo = false;
    bool canRedo = false;

    bool operator==(const ServiceProperties&) const = default;
};

// The names of the properties whose values differ, in the interface's order.
std::vector<std::string_view> changedProperties(const ServiceProperties& before,
                                                const ServiceProperties& after);

// "vvvv:pppp" of a model id (vendor << 16 | product); empty for 0.
std::string modelText(std::uint32_t modelId);

// The active profile and its lighting from a read of the keyboard's lighting records, into
// `properties`; what the read could not tell becomes unknown (-1).
void takeReadout(const std::optional<LightingReadout>& readout, ServiceProperties& properties);

}  // namespace quillmar
