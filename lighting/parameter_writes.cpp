// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lighting/parameter_writes.h"

namespace quillmar {
namespace {

// One write of a single byte, shared by the one-field changes below.
std::vector<FieldWrite> single(int field, std::uint8_t value) {
    return {FieldWrite{field, {value}}};
}

// Codes whose selection also writes the multicolour state. This set does not overlap the codes of
// writesCodeAlone.
bool writesMulticolourWithCode(int code) {
    switch (code) {
        case 1:
        case 2:
        case 3:
        case 5:
        case 7:
        case 8:
        case 9:
        case 13:
        case 14:
        case 15:
            return true;
        default:
            return false;
    }
}

bool writesCodeAlone(int code) {
    switch (code) {
        case 4:
        case 6:
        case 10:
        case 11:
        case 12:
        case 16:
        case 17:
        case 18:
        case 20:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Slot and list are checked before BeginConfig, so a refused group sends nothing. Each write lands
// at 32 x slot + field; for example, the colour of slot 2 goes to offset 69 as three bytes. Every
// write is sent even after a failure, and only the last result is returned.
int writeFieldGroup(CommandSet& commands, int slot, std::span<const FieldWrite> writes) {
    if (slot < 0 || slot >= kLightingSlotCount || writes.empty()) {
        return kBadProfile;
    }
    commands.BeginConfig();
    int result = kNoReply;
    for (const FieldWrite& write : writes) {
        result = commands.WriteParameters(write.bytes, static_cast<int>(write.bytes.size()),
                                          lightingFieldOffset(slot, write.field));
    }
    commands.EndConfig();
    return result;
}

std::vector<FieldWrite> effectWrites(int code, bool multicolour) {
    // The byte is used only for codes found in one of the two lists, all of which fit in a byte.
    const auto codeByte = static_cast<std::uint8_t>(code);
    if (writesMulticolourWithCode(code)) {
        // The code is written before the multicolour byte, both in the same group.
        return {FieldWrite{kFieldEffect, {codeByte}},
                FieldWrite{kFieldMulticolour, {static_cast<std::uint8_t>(multicolour ? 1 : 0)}}};
    }
    if (writesCodeAlone(code)) {
        return single(kFieldEffect, codeByte);
    }
    // Codes such as 0, 19 or anything above 20 give no writes, and writeFieldGroup then refuses
    // the empty list.
    return {};
}

std::vector<FieldWrite> brightnessWrites(std::uint8_t brightness) {
    return single(kFieldBrightness, brightness);
}

std::vector<FieldWrite> speedWrites(std::uint8_t speed) {
    return single(kFieldSpeed, speed);
}

std::vector<FieldWrite> directionWrites(std::uint8_t direction) {
    return single(kFieldDirection, direction);
}

// True is written as 1 and false as 0.
std::vector<FieldWrite> multicolourWrites(bool on) {
    return single(kFieldMulticolour, on ? 1 : 0);
}

std::vector<FieldWrite> colourWrites(const RgbColour& colour) {
    return {FieldWrite{kFieldMulticolour, {0}},
            FieldWrite{kFieldColour, {colour.red, colour.green, colour.blue}}};
}

// The choice, like the report rate below, is written as given, without the clamping fromBytes
// applies when the rate is read back.
std::vector<FieldWrite> colourChoiceWrites(std::uint8_t choice) {
    return single(kFieldColourChoice, choice);
}

std::vector<FieldWrite> reportRateWrites(std::uint8_t rate) {
    return single(kFieldReportRate, rate);
}

}  // namespace quillmar
