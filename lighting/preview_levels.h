// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Brightness levels of the lighting preview: the three level curves of the breathing and wave
// effects, and the fade that dims a struck or twinkling key a little more at every tick.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quillmar {

namespace detail {

// The rising half followed by the same values in reverse order.
template <std::size_t Half>
constexpr std::array<std::uint8_t, 2 * Half> mirrored(const std::array<std::uint8_t, Half>& rise) {
    std::array<std::uint8_t, 2 * Half> curve{};
    for (std::size_t i = 0; i < Half; ++i) {
        curve[i] = rise[i];
        curve[2 * Half - 1 - i] = rise[i];
    }
    return curve;
}

// The listed values followed by zeros.
template <std::size_t Size, std::size_t Listed>
constexpr std::array<std::uint8_t, Size> zeroPadded(const std::array<std::uint8_t, Listed>& head) {
    static_assert(Listed <= Size);
    std::array<std::uint8_t, Size> curve{};
    for (std::size_t i = 0; i < Listed; ++i) {
        curve[i] = head[i];
    }
    return curve;
}

}  // namespace detail

// Curve A (96 entries): effects 1 and 3 with one colour.
inline constexpr std::array<std::uint8_t, 96> kLevelCurveA =
    detail::mirrored(std::array<std::uint8_t, 48>{
        22,  24,  27,  30,  33,  36,  39,  42,  45,  49,  53,  57,  61,  65,  69,  73,
        77,  81,  85,  89,  94,  99,  104, 109, 114, 119, 124, 129, 134, 140, 146, 152,
        158, 164, 170, 176, 182, 188, 194, 200, 206, 213, 220, 227, 234, 241, 248, 255});

// Curve B (129 entries, so that index 128 is still inside it): effect 2 with one colour. A quick
// rise, a long fall and 49 dark entries.
inline constexpr std::array<std::uint8_t, 129> kLevelCurveB =
    detail::zeroPadded<129>(std::array<std::uint8_t, 80>{
        0,   4,   8,   14,  22,  33,  45,  61,  77,  94,  114, 134, 158, 182, 206, 234,
        255, 248, 241, 234, 227, 220, 213, 206, 200, 194, 188, 182, 176, 170, 164, 158,
        152, 146, 140, 134, 129, 124, 119, 114, 109, 104, 99,  94,  89,  85,  81,  77,
        73,  69,  65,  61,  57,  53,  49,  45,  42,  39,  36,  33,  30,  27,  24,  22,
        20,  18,  16,  14,  12,  10,  9,   8,   7,   6,   5,   4,   3,   2,   2,   1});

// Curve C (128 entries): effect 5, breathing.
inline constexpr std::array<std::uint8_t, 128> kLevelCurveC =
    detail::mirrored(std::array<std::uint8_t, 64>{
        3,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  16,  18,  20,
        22,  24,  27,  30,  33,  36,  39,  42,  45,  49,  53,  57,  61,  65,  69,  73,
        77,  81,  85,  89,  94,  99,  104, 109, 114, 119, 124, 129, 134, 140, 146, 152,
        158, 164, 170, 176, 182, 188, 194, 200, 206, 213, 220, 227, 234, 241, 248, 255});

// How a key's level falls in one tick. Effect 14 fades faster in the two highest bands. The
// level never goes below 0: a dark key stays dark until it is lit again.
enum class Fade { Normal, Effect14 };

constexpr std::uint8_t fadedLevel(std::uint8_t level, Fade fade) {
    int drop = 0;
    if (level >= 128) {
        drop = fade == Fade::Effect14 ? 30 : 20;
    } else if (level >= 64) {
        drop = fade == Fade::Effect14 ? 20 : 16;
    } else if (level >= 32) {
        drop = 10;
    } else if (level >= 17) {
        drop = 5;
    } else if (level >= 1) {
        drop = 1;
    }
    return static_cast<std::uint8_t>(level > drop ? level - drop : 0);
}

}  // namespace quillmar
