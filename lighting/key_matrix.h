// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one table of the keys' positions in the keyboard's key matrix: six rows of 21 positions
// (position = 21 x row + column). A position addresses a key's colour in the key colour table
// (three bytes each), and each key button of the main window shows the frame of its key's
// position. The key buttons (lighting/key_colour_keys.h, window/key_map.h), the user-mode files
// and the preview's arrangements all name positions by these values.
#pragma once

#include <cstdint>

namespace quillmar {

// Positions 0..125: the key colour table's positions of the 126-position controller, which are
// all the key buttons of the main window (the nine G keys share 125).
inline constexpr int kPreviewPositionCount = 126;

namespace matrix_key {

enum : std::uint8_t {
    kEsc = 0,
    kF1 = 1,
    kF2 = 2,
    kF3 = 3,
    kF4 = 4,
    kF5 = 5,
    kF6 = 6,
    kF7 = 7,
    kF8 = 8,
    kF9 = 9,
    kF10 = 10,
    kF11 = 11,
    kF12 = 12,
    kPrint = 14,
    kScroll = 15,
    kPause = 16,
    kGrave = 21,
    k1 = 22,
    k2 = 23,
    k3 = 24,
    k4 = 25,
    k5 = 26,
    k6 = 27,
    k7 = 28,
    k8 = 29,
    k9 = 30,
    k0 = 31,
    kMinus = 32,
    kEquals = 33,
    kBackspace = 34,
    kInsert = 35,
    kHome = 36,
    kPageUp = 37,
    kNumLock = 38,
    kPadSlash = 39,
    kPadStar = 40,
    kPadMinus = 41,
    kTab = 42,
    kQ = 43,
    kW = 44,
    kE = 45,
    kR = 46,
    kT = 47,
    kY = 48,
    kU = 49,
    kI = 50,
    kO = 51,
    kP = 52,
    kLeftBracket = 53,
    kRightBracket = 54,
    kBackslash = 55,
    kDelete = 56,
    kEnd = 57,
    kPageDown = 58,
    kPad7 = 59,
    kPad8 = 60,
    kPad9 = 61,
    kPadPlus = 62,
    kCapsLock = 63,
    kA = 64,
    kS = 65,
    kD = 66,
    kF = 67,
    kG = 68,
    kH = 69,
    kJ = 70,
    kK = 71,
    kL = 72,
    kSemicolon = 73,
    kApostrophe = 74,
    kEnter = 76,
    kPad4 = 80,
    kPad5 = 81,
    kPad6 = 82,
    kLeftShift = 84,
    kK45 = 85,
    kZ = 86,
    kX = 87,
    kC = 88,
    kV = 89,
    kB = 90,
    kN = 91,
    kM = 92,
    kComma = 93,
    kFullStop = 94,
    kSlash = 95,
    kRightShift = 97,
    kUp = 99,
    kPad1 = 101,
    kPad2 = 102,
    kPad3 = 103,
    kPadEnter = 104,
    kLeftCtrl = 105,
    kLeftWin = 106,
    kLeftAlt = 107,
    kSpace = 108,
    kRightAlt = 109,
    kFn = 110,
    kApp = 111,
    kRightWin = 112,
    kRightCtrl = 113,
    kLeft = 119,
    kDown = 120,
    kRight = 121,
    kPad0 = 123,
    kPadDot = 124,
    kGKeys = 125,  // all nine G keys
    // A cell of an arrangement that holds no key.
    kNone = 0xFF,
};

}  // namespace matrix_key
}  // namespace quillmar
