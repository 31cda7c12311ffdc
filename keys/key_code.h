// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The 16-bit key code that names every key, mouse action and media action, and the key index that
// places a key in every per-key array (key function records, the key code table).
//
// Key codes: 0 no key; 0x001-0x07F a key by its set-1 make code; 0x101-0x17F a key whose make
// code is the low byte sent after the E0 prefix (bit 8 is the extended flag); 0x145 is Num Lock
// and 0x045 Pause; 0x161/0x162 mouse wheel up/down and 0x171/0x172/0x173 the left/right/middle
// mouse button (pseudo keys); 0x200-0x211 the 18 G-key slots.
//
// Key indices: 0..127 plain keys, 128..255 extended keys, 256..273 G-key slots (0..511 in all).
#pragma once

#include <cstdint>

namespace quillmar {

using KeyCode = std::uint16_t;

inline constexpr KeyCode kNoKey = 0;
inline constexpr KeyCode kExtendedFlag = 0x100;
inline constexpr KeyCode kKeyPause = 0x045;
inline constexpr KeyCode kKeyBreak = 0x146;
inline constexpr KeyCode kKeySysReq = 0x054;
inline constexpr KeyCode kKeyPrintScreen = 0x137;
inline constexpr KeyCode kKeyNumLock = 0x145;
inline constexpr KeyCode kKeyLeftShift = 0x02A;
inline constexpr KeyCode kKeyRightShift = 0x036;
inline constexpr KeyCode kKeyRightShiftExtended = 0x136;
inline constexpr KeyCode kKeyLeftWin = 0x15B;
inline constexpr KeyCode kKeyRightWin = 0x15C;
inline constexpr KeyCode kKeyApplication = 0x15D;
inline constexpr KeyCode kWheelUp = 0x161;
inline constexpr KeyCode kWheelDown = 0x162;
inline constexpr KeyCode kMouseLeft = 0x171;
inline constexpr KeyCode kMouseRight = 0x172;
inline constexpr KeyCode kMouseMiddle = 0x173;
inline constexpr KeyCode kFirstGKey = 0x200;
inline constexpr int kGKeyCount = 18;

inline constexpr int kKeyIndexCount = 512;     // slots of every per-key array
inline constexpr int kKeyCodeTableRows = 256;  // key indices with a row in the key code table
inline constexpr int kFirstGKeyIndex = 256;

// Below 0x100 the code itself; 0x100-0x1FF code - 128; 0x200 and above code - 256. The result
// may lie outside 0..511 for codes that name no key; callers check the range they need.
constexpr int keyIndexOf(KeyCode code) {
    if (code < 0x100) {
        return code;
    }
    if (code < 0x200) {
        return code - 128;
    }
    return code - 256;
}

// Index below 128: the index; 128..255: index + 128; anything else: no key.
constexpr KeyCode keyCodeOfIndex(int index) {
    if (index < 0 || index >= kKeyCodeTableRows) {
        return kNoKey;
    }
    return static_cast<KeyCode>(index < 128 ? index : index + 128);
}

// G key n (1..18) has the code 0x1FF + n; any other n gives no key.
constexpr KeyCode gKeyCode(int n) {
    return (n >= 1 && n <= kGKeyCount) ? static_cast<KeyCode>(0x1FF + n) : kNoKey;
}

constexpr bool isGKeyCode(KeyCode code) {
    return code >= kFirstGKey && code < kFirstGKey + kGKeyCount;
}

constexpr bool isMouseKey(KeyCode code) {
    return code == kMouseLeft || code == kMouseRight || code == kMouseMiddle || code == kWheelUp ||
           code == kWheelDown;
}

}  // namespace quillmar
