// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Colours of the lighting preview: the 192-entry rainbow, the 256-entry colour wheel that any hue
// byte can index, and scaling a colour by a level. All integer arithmetic, so a tick needs no
// floating point.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "lighting/lighting_record.h"

namespace quillmar {

inline constexpr int kRainbowSize = 192;

// The two 32-step ramps the rainbow's six segments are made of.
inline constexpr std::array<std::uint8_t, 32> kRampUp = {
    1,  3,  5,  7,   10,  14,  18,  22,  26,  32,  38,  44,  50,  57,  65,  73,
    81, 89, 99, 109, 119, 129, 140, 152, 164, 176, 188, 200, 213, 227, 241, 255};
inline constexpr std::array<std::uint8_t, 32> kRampDown = {
    248, 234, 220, 206, 194, 182, 170, 158, 146, 134, 124, 114, 104, 94, 85, 77,
    69,  61,  53,  47,  41,  35,  29,  24,  20,  16,  12,  8,   6,   4,  2,  0};

namespace detail {

constexpr std::array<RgbColour, kRainbowSize> makeRainbow() {
    std::array<RgbColour, kRainbowSize> rainbow{};
    for (std::size_t k = 0; k < 32; ++k) {
        const std::uint8_t up = kRampUp[k];
        const std::uint8_t down = kRampDown[k];
        rainbow[k] = {255, up, 0};          // red to yellow
        rainbow[32 + k] = {down, 255, 0};   // yellow to green
        rainbow[64 + k] = {0, 255, up};     // green to cyan
        rainbow[96 + k] = {0, down, 255};   // cyan to blue
        rainbow[128 + k] = {up, 0, 255};    // blue to magenta
        rainbow[160 + k] = {255, 0, down};  // magenta to red
    }
    return rainbow;
}

}  // namespace detail

inline constexpr std::array<RgbColour, kRainbowSize> kRainbow = detail::makeRainbow();

// Rainbow entry of any index: the index is taken modulo the rainbow's length, so no caller can
// read past its end.
constexpr RgbColour rainbowColour(int index) {
    const int wrapped = ((index % kRainbowSize) + kRainbowSize) % kRainbowSize;
    return kRainbow[static_cast<std::size_t>(wrapped)];
}

// The colour wheel: hues 0..191 are the rainbow, 192..255 start it again.
constexpr RgbColour wheelColour(std::uint8_t hue) {
    return kRainbow[hue < kRainbowSize ? hue : static_cast<std::size_t>(hue - kRainbowSize)];
}

// Each channel x level / 255, rounded down.
constexpr RgbColour scaledColour(RgbColour colour, std::uint8_t level) {
    const auto scale = [level](std::uint8_t channel) {
        return static_cast<std::uint8_t>(channel * level / 255);
    };
    return {scale(colour.red), scale(colour.green), scale(colour.blue)};
}

// A colour as the keyboard shows it at a brightness of 0 (dark) to 24 (full; above counts as 24).
constexpr RgbColour colourAtBrightness(RgbColour colour, int brightness) {
    const int clamped =
        brightness < 0 ? 0 : (brightness > kMaxBrightness ? kMaxBrightness : brightness);
    return scaledColour(colour, static_cast<std::uint8_t>(clamped * 255 / kMaxBrightness));
}

}  // namespace quillmar
