// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard's lighting record: 32 bytes per parameter slot, at 32 x slot in its parameter
// area. Slots 0..2 belong to the three profiles; slot 3 is what the keyboard uses while no
// profile is selected. Byte 15 of the same record is the profile's report rate.
//
//   0  effect code         1..18 and 20 have settings of their own
//   1  brightness          0..24
//   2  speed               0..24 (the window's slider shows 24 - speed)
//   3  direction           255 first arrow (left, up, outward), 0 second (right, down, inward)
//   4  multicolour         0 off, anything else on
//   5  colour              red, green, blue
//   8  (8 in the default record)
//  15  report rate         0..3; larger values count as 3
//  17  colour choice       of effect 17: 0 red, 1 yellow, 2 green, 3 blue
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace quillmar {

inline constexpr std::size_t kLightingRecordSize = 32;
inline constexpr int kLightingSlotCount = 4;
inline constexpr int kNoProfileSlot = 3;

// Byte offsets of the fields within a record.
enum LightingField : int {
    kFieldEffect = 0,
    kFieldBrightness = 1,
    kFieldSpeed = 2,
    kFieldDirection = 3,
    kFieldMulticolour = 4,
    kFieldColour = 5,  // 3 bytes: red, green, blue
    kFieldReportRate = 15,
    kFieldColourChoice = 17,
};

inline constexpr std::uint8_t kMaxBrightness = 24;
inline constexpr std::uint8_t kMaxSpeed = 24;
inline constexpr std::uint8_t kDirectionFirst = 255;
inline constexpr std::uint8_t kDirectionSecond = 0;
inline constexpr std::uint8_t kMaxReportRate = 3;
inline constexpr std::uint8_t kMaxColourChoice = 3;

using LightingRecordBytes = std::array<std::uint8_t, kLightingRecordSize>;

struct RgbColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const RgbColour&) const = default;
};

// "RRGGBB" in upper-case hex.
std::string colourHex(const RgbColour& colour);

// The fields of one record as the lighting panel shows them.
struct LightingRecord {
    std::uint8_t effectCode = 0;
    std::uint8_t brightness = 0;
    std::uint8_t speed = 0;
    std::uint8_t direction = 0;
    bool multicolour = false;
    RgbColour colour;
    std::uint8_t reportRate = 0;    // clamped to 0..3
    std::uint8_t colourChoice = 0;  // as stored; the window shows values above 3 as red (0)

    bool operator==(const LightingRecord&) const = default;

    static LightingRecord fromBytes(std::span<const std::uint8_t, kLightingRecordSize> bytes);
};

// Byte offset of a field of a slot's record in the parameter area.
constexpr int lightingFieldOffset(int slot, int field) {
    return static_cast<int>(kLightingRecordSize) * slot + field;
}

// The record the window's "default" command writes: effect 1, brightness 24, speed 2,
// direction 0, multicolour on, colour green, report rate 0, colour choice red.
const LightingRecordBytes& defaultLightingRecord();

}  // namespace quillmar
