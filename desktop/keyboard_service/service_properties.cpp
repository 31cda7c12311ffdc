// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/keyboard_service/service_properties.h"

#include <cstdio>

namespace quillmar {

// Compares field by field instead of using operator==, so the caller learns which properties
// changed; each name appears once, in this fixed order, and equal values give an empty list.
// Example: only brightness going from 4 to 0 yields {"Brightness"}.
std::vector<std::string_view> changedProperties(const ServiceProperties& before,
                                                const ServiceProperties& after) {
    std::vector<std::string_view> names;
    const auto note = [&names](bool differs, std::string_view name) {
        if (differs) {
            names.push_back(name);
        }
    };
    note(before.connected != after.connected, "Connected");
    note(before.model != after.model, "Model");
    note(before.activeProfile != after.activeProfile, "ActiveProfile");
    note(before.reportRate != after.reportRate, "ReportRate");
    note(before.effect != after.effect, "Effect");
    note(before.brightness != after.brightness, "Brightness");
    note(before.speed != after.speed, "Speed");
    note(before.unappliedEdits != after.unappliedEdits, "UnappliedEdits");
    note(before.canUndo != after.canUndo, "CanUndo");
    note(before.canRedo != after.canRedo, "CanRedo");
    return names;
}

// Formats the high 16 bits and the low 16 bits as four lowercase hex digits each. The buffer of 10
// holds the 9 characters plus the terminator. Example: 0x12340056 gives "1234:0056".
std::string modelText(std::uint32_t modelId) {
    if (modelId == 0) {
        return {};
    }
    char text[10];
    std::snprintf(text, sizeof text, "%04x:%04x", static_cast<unsigned>(modelId >> 16),
                  static_cast<unsigned>(modelId & 0xFFFF));
    return text;
}

void takeReadout(const std::optional<LightingReadout>& readout, ServiceProperties& properties) {
    // The four lighting values are reset first, so every early return below leaves them unknown
    // instead of keeping the last keyboard's numbers.
    properties.reportRate = -1;
    properties.effect = -1;
    properties.brightness = -1;
    properties.speed = -1;
    if (!readout) {
        return;  // the device information was not read: the active profile stays as it was
    }
    const int slot = readout->activeProfile();
    properties.activeProfile = slot;
    // Without records, or with a profile outside the lighting slots (3 or -1), the profile number
    // is still taken, but its lighting stays unknown.
    if (!readout->recordsRead || slot < 0 || slot >= kLightingSlotCount) {
        return;
    }
    const LightingRecord record = readout->record(slot);
    properties.reportRate = record.reportRate;
    properties.effect = record.effectCode;
    properties.brightness = record.brightness;
    properties.speed = record.speed;
}

}  // namespace quillmar
