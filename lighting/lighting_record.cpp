// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lighting/lighting_record.h"

#include <algorithm>
#include <cstdio>

namespace quillmar {

std::string colourHex(const RgbColour& colour) {
    // Eight bytes hold the six hex digits and the terminator. The channels are widened to unsigned
    // for %02X, so {255, 0, 16} gives "FF0010".
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", unsigned{colour.red}, unsigned{colour.green},
                  unsigned{colour.blue});
    return text;
}

LightingRecord LightingRecord::fromBytes(std::span<const std::uint8_t, kLightingRecordSize> bytes) {
    LightingRecord record;
    record.effectCode = bytes[kFieldEffect];
    record.brightness = bytes[kFieldBrightness];
    record.speed = bytes[kFieldSpeed];
    record.direction = bytes[kFieldDirection];
    record.multicolour = bytes[kFieldMulticolour] != 0;
    record.colour = {bytes[kFieldColour], bytes[kFieldColour + 1], bytes[kFieldColour + 2]};
    // A stored report rate of 7 becomes 3, while the colour choice is kept as stored.
    record.reportRate = std::min(bytes[kFieldReportRate], kMaxReportRate);
    record.colourChoice = bytes[kFieldColourChoice];
    return record;
}

const LightingRecordBytes& defaultLightingRecord() {
    // Built once on the first call. Bytes 9 to 31 are zero, so the report rate and colour choice
    // are 0.
    static const LightingRecordBytes record{0x01, 0x18, 0x02, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x08};
    return record;
}

}  // namespace quillmar
