// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One key position of a key table as the keyboard stores it: three bytes [kind, a, b].
//
//   kind 0  [0, 0, 0]          nothing
//   kind 1  [1, 1, 0x01/02/04] left, right, middle mouse button
//           [1, 5, 0x01/0xFF]  mouse wheel up, down
//   kind 2  [2, 1, bits]       modifier key(s), HID modifier byte
//           [2, 2, usage]      keyboard-page usage
//   kind 3  [3, low, high]     consumer-page usage
//   kind 4  [4, low, high]     generic-desktop usage (0x81..0x83)
//   kind 5  [5, 1, n]          play macro number n (its position in the macro area)
//           [5, 2, 0]          stop the macro being played
//           [5, 5, n]          keyboard function n (position in the function key list)
//   kind 6  [6, 0xA2, n]       G key number n
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "keys/key_code.h"

namespace quillmar {

inline constexpr std::size_t kKeyTableEntrySize = 3;

inline constexpr std::uint8_t kEntryNone = 0;
inline constexpr std::uint8_t kEntryMouse = 1;
inline constexpr std::uint8_t kEntryKeyboard = 2;
inline constexpr std::uint8_t kEntryConsumer = 3;
inline constexpr std::uint8_t kEntryGenericDesktop = 4;
inline constexpr std::uint8_t kEntryMacro = 5;
inline constexpr std::uint8_t kEntryGKey = 6;

// Second byte of mouse entries.
inline constexpr std::uint8_t kMouseButtons = 1;
inline constexpr std::uint8_t kMouseWheel = 5;
inline constexpr std::uint8_t kWheelUpStep = 0x01;
inline constexpr std::uint8_t kWheelDownStep = 0xFF;
// Second byte of keyboard entries.
inline constexpr std::uint8_t kKeyboardModifiers = 1;
inline constexpr std::uint8_t kKeyboardUsage = 2;
// Second byte of macro entries.
inline constexpr std::uint8_t kMacroPlay = 1;
inline constexpr std::uint8_t kMacroStop = 2;
inline constexpr std::uint8_t kMacroFunction = 5;
// Second byte of G-key entries.
inline constexpr std::uint8_t kGKeyMarker = 0xA2;

struct KeyTableEntry {
    std::uint8_t kind = kEntryNone;
    std::uint8_t a = 0;
    std::uint8_t b = 0;

    bool operator==(const KeyTableEntry&) const = default;

    static KeyTableEntry fromBytes(std::span<const std::uint8_t, kKeyTableEntrySize> bytes) {
        return {bytes[0], bytes[1], bytes[2]};
    }
    void toBytes(std::span<std::uint8_t, kKeyTableEntrySize> bytes) const {
        bytes[0] = kind;
        bytes[1] = a;
        bytes[2] = b;
    }
};

// The entry of a key position in a key table; [0, 0, 0] when the table is too short to hold it.
KeyTableEntry keyTableEntryAt(std::span<const std::uint8_t> table, int position);

// Writes the entry of a position; nothing when the table is too short to hold it.
void setKeyTableEntry(std::span<std::uint8_t> table, int position, KeyTableEntry entry);

// The key that an entry stands for: the key at a position of the default key table, or the key
// of a macro action.
//   kind 1: [1,1,1] 0x171, [1,1,2] 0x172, [1,1,4] 0x173, [1,5,0x01] 0x161, [1,5,0xFF] 0x162,
//           anything else no key;
//   kind 2: a = 2 keyCodeOfUsage(7, b), any other a modifierKeyCode(b);
//   kind 3: keyCodeOfUsage(12, a + 256 b);  kind 4: keyCodeOfUsage(1, a + 256 b);
//   kind 6: a = 0xA2 the G-key code 0x1FF + b, otherwise no key;
//   any other kind: no key.
KeyCode keyCodeOfEntry(KeyTableEntry entry);

// The mouse key of a kind-1 entry; no key for other entries and unknown mouse values.
KeyCode mouseKeyOfEntry(KeyTableEntry entry);

}  // namespace quillmar
