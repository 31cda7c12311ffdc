// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Changes of the lighting record and the report rate, written to the keyboard at once. Every
// change is one group: BeginConfig, one WriteParameters per field at 32 x slot + field, EndConfig.
// The writes of each panel action are listed here so the window and the command-line tool send
// the same reports.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "device/command_set.h"
#include "lighting/lighting_record.h"

namespace quillmar {

// One WriteParameters of a group: the bytes of a field.
struct FieldWrite {
    int field = 0;
    std::vector<std::uint8_t> bytes;

    bool operator==(const FieldWrite&) const = default;
};

// Sends the writes as one group for a parameter slot (0..3). The result of the last
// WriteParameters (kBadProfile and nothing sent for a slot outside 0..3 or no writes).
int writeFieldGroup(CommandSet& commands, int slot, std::span<const FieldWrite> writes);

// Selecting an effect: effects 1, 2, 3, 5, 7, 8, 9, 13, 14, 15 write the code and then the
// multicolour state (0 or 1); 4, 6, 10, 11, 12, 16, 17, 18 and 20 the code alone; any other code
// nothing (an empty list).
std::vector<FieldWrite> effectWrites(int code, bool multicolour);

std::vector<FieldWrite> brightnessWrites(std::uint8_t brightness);
std::vector<FieldWrite> speedWrites(std::uint8_t speed);  // the keyboard's value, not the slider's
std::vector<FieldWrite> directionWrites(std::uint8_t direction);
std::vector<FieldWrite> multicolourWrites(bool on);
// A picked colour turns multicolour off: field 4 = 0, then the three colour bytes.
std::vector<FieldWrite> colourWrites(const RgbColour& colour);
std::vector<FieldWrite> colourChoiceWrites(std::uint8_t choice);
std::vector<FieldWrite> reportRateWrites(std::uint8_t rate);

}  // namespace quillmar
