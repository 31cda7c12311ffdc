// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key arrangements the lighting preview walks: the column grid, the spiral list, the diagonal
// rows and the twinkle sequence. Keys are matrix positions (preview_key_positions.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "lighting/key_matrix.h"

namespace quillmar {

inline constexpr int kGridColumns = 23;
inline constexpr int kGridRows = 6;
inline constexpr int kSpiralLength = 105;
inline constexpr int kDiagonalRows = 12;
inline constexpr int kDiagonalRowCapacity = 12;

using GridColumn = std::array<std::uint8_t, kGridRows>;

// 23 columns of 6 rows, top row first, from the left of the keyboard to the right. Some keys sit
// in two columns (Backspace, backslash, right Alt, right Ctrl, keypad 0); the later column's
// colour wins.
inline constexpr std::array<GridColumn, kGridColumns> kColumnGrid = [] {
    using namespace matrix_key;
    return std::array<GridColumn, kGridColumns>{{
        {kNone, kNone, kNone, kNone, kLeftShift, kLeftCtrl},
        {kNone, kGrave, kTab, kCapsLock, kK45, kLeftWin},
        {kEsc, k1, kQ, kA, kZ, kLeftAlt},
        {kF1, k2, kW, kS, kX, kNone},
        {kF2, k3, kE, kD, kC, kNone},
        {kF3, k4, kR, kF, kV, kNone},
        {kF4, k5, kT, kG, kB, kSpace},
        {kNone, k6, kY, kH, kN, kNone},
        {kF5, k7, kU, kJ, kM, kNone},
        {kF6, k8, kI, kK, kComma, kRightAlt},
        {kF7, k9, kO, kL, kFullStop, kRightAlt},
        {kF8, k0, kP, kSemicolon, kSlash, kFn},
        {kF9, kMinus, kLeftBracket, kApostrophe, kRightShift, kApp},
        {kF10, kEquals, kRightBracket, kEnter, kNone, kNone},
        {kF11, kBackspace, kBackslash, kNone, kNone, kRightCtrl},
        {kF12, kBackspace, kBackslash, kNone, kNone, kRightCtrl},
        {kPrint, kInsert, kDelete, kNone, kNone, kLeft},
        {kScroll, kHome, kEnd, kNone, kUp, kDown},
        {kPause, kPageUp, kPageDown, kNone, kNone, kRight},
        {kNone, kNumLock, kPad7, kPad4, kPad1, kPad0},
        {kNone, kPadSlash, kPad8, kPad5, kPad2, kPad0},
        {kNone, kPadStar, kPad9, kPad6, kPad3, kPadDot},
        {kNone, kPadMinus, kNone, kPadPlus, kPadEnter, kNone},
    }};
}();

// Every key of the preview once, in the order of a spiral from the top right corner inwards.
// The reactive effects paint in this order and keep their per-key state for these keys.
inline constexpr std::array<std::uint8_t, kSpiralLength> kSpiralList = [] {
    using namespace matrix_key;
    return std::array<std::uint8_t, kSpiralLength>{kPause,       kScroll,
                                                   kPrint,       kF12,
                                                   kF11,         kF10,
                                                   kF9,          kF8,
                                                   kF7,          kF6,
                                                   kF5,          kF4,
                                                   kF3,          kF2,
                                                   kF1,          kEsc,
                                                   kGrave,       kTab,
                                                   kCapsLock,    kLeftShift,
                                                   kLeftCtrl,    kLeftWin,
                                                   kLeftAlt,     kSpace,
                                                   kRightAlt,    kFn,
                                                   kApp,         kRightCtrl,
                                                   kLeft,        kDown,
                                                   kRight,       kPad0,
                                                   kPadDot,      kPadEnter,
                                                   kPadPlus,     kPadMinus,
                                                   kPadStar,     kPadSlash,
                                                   kNumLock,     kPageUp,
                                                   kHome,        kInsert,
                                                   kBackspace,   kEquals,
                                                   kMinus,       k0,
                                                   k9,           k8,
                                                   k7,           k6,
                                                   k5,           k4,
                                                   k3,           k2,
                                                   k1,           kQ,
                                                   kA,           kK45,
                                                   kZ,           kX,
                                                   kC,           kV,
                                                   kB,           kN,
                                                   kM,           kComma,
                                                   kFullStop,    kSlash,
                                                   kRightShift,  kUp,
                                                   kPad1,        kPad2,
                                                   kPad3,        kPad6,
                                                   kPad9,        kPad8,
                                                   kPad7,        kPageDown,
                                                   kEnd,         kDelete,
                                                   kBackslash,   kRightBracket,
                                                   kLeftBracket, kP,
                                                   kO,           kI,
                                                   kU,           kY,
                                                   kT,           kR,
                                                   kE,           kW,
                                                   kS,           kD,
                                                   kF,           kG,
                                                   kH,           kJ,
                                                   kK,           kL,
                                                   kSemicolon,   kApostrophe,
                                                   kEnter,       kPad4,
                                                   kPad5};
}();

using DiagonalRow = std::array<std::uint8_t, kDiagonalRowCapacity>;

// 12 diagonal rows from the O key outwards to the keypad's right edge; unused places hold kNone.
inline constexpr std::array<DiagonalRow, kDiagonalRows> kDiagonalRowKeys = [] {
    using namespace matrix_key;
    constexpr std::uint8_t x = kNone;
    return std::array<DiagonalRow, kDiagonalRows>{{
        {kO, x, x, x, x, x, x, x, x, x, x, x},
        {k9, kI, kK, kL, kP, k0, x, x, x, x, x, x},
        {kF8, k8, kU, kJ, kM, kComma, kFullStop, kSemicolon, kLeftBracket, kMinus, x, x},
        {kF7, k7, kY, kH, kN, kRightAlt, kSlash, kApostrophe, kRightBracket, kEquals, kF9, x},
        {kF6, k6, kT, kG, kB, kFn, kRightShift, kEnter, kBackslash, kBackspace, kF10, kF11},
        {kF5, k5, kR, kF, kV, kSpace, kApp, kRightCtrl, kDelete, kInsert, kF12, x},
        {kF4, k4, kE, kD, kC, kLeft, kUp, kEnd, kHome, kPrint, x, x},
        {kF3, k3, kW, kS, kX, kDown, kRight, kPageDown, kPageUp, kPause, kScroll, x},
        {kF2, k2, kQ, kA, kZ, kLeftAlt, kPad1, kPad4, kPad7, kNumLock, kK45, x},
        {kF1, k1, kTab, kCapsLock, kLeftShift, kLeftWin, kPad0, kPad2, kPad5, kPad8, kPadSlash, x},
        {kEsc, kGrave, kLeftCtrl, kPadDot, kPad3, kPad6, kPad9, kPadStar, x, x, x, x},
        {kPadEnter, kPadPlus, kPadMinus, x, x, x, x, x, x, x, x, x},
    }};
}();

// The order in which effect 10 lets keys flare: indices into the spiral list, three per tick,
// starting again after the last one.
inline constexpr std::array<std::uint8_t, kSpiralLength> kTwinkleSequence = {
    88, 24, 101, 57, 16, 69, 35, 34,  36, 51, 78, 18, 12, 66, 97, 9,   33,  41, 55, 52, 48,
    95, 77, 70,  10, 23, 39, 3,  102, 17, 65, 22, 31, 4,  85, 76, 15,  60,  54, 21, 83, 94,
    6,  61, 49,  20, 5,  14, 68, 98,  71, 27, 81, 1,  0,  87, 46, 75,  37,  73, 32, 79, 8,
    29, 72, 56,  44, 99, 13, 47, 42,  93, 91, 80, 86, 89, 43, 28, 58,  59,  38, 53, 2,  62,
    64, 90, 96,  74, 92, 40, 25, 26,  7,  30, 50, 84, 45, 67, 19, 103, 100, 82, 11, 63, 0};

// Per matrix position: whether it is a key of the spiral list (the reactive effects light only
// those).
inline constexpr std::array<bool, kPreviewPositionCount> kInSpiralList = [] {
    std::array<bool, kPreviewPositionCount> member{};
    for (const std::uint8_t key : kSpiralList) {
        member[key] = true;
    }
    return member;
}();

}  // namespace quillmar
