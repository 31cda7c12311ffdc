// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// HID usages of key codes: keyboard page 7, generic desktop page 1 (Power, Sleep, Wake),
// consumer page 12 and the mouse pseudo keys (page 2, usage = usage byte 0xF1..0xF8).
#pragma once

#include <array>
#include <cstdint>

#include "keys/key_code.h"

namespace quillmar {

inline constexpr std::uint16_t kNoUsagePage = 0;
inline constexpr std::uint16_t kGenericDesktopPage = 1;
inline constexpr std::uint16_t kMousePseudoPage = 2;
inline constexpr std::uint16_t kKeyboardPage = 7;
inline constexpr std::uint16_t kConsumerPage = 12;

struct HidUsage {
    std::uint16_t page = kNoUsagePage;  // 0: no usage
    std::uint16_t usage = 0;

    bool operator==(const HidUsage&) const = default;
};

// Entry i is the consumer usage of usage byte 0xC0 + i.
inline constexpr std::array<std::uint16_t, 18> kConsumerUsages{
    0x0E9, 0x0EA, 0x183, 0x18A, 0x192, 0x194, 0x221, 0x223, 0x224,
    0x225, 0x226, 0x227, 0x22A, 0x0E2, 0x0CD, 0x0B7, 0x0B6, 0x0B5};

// From the usage byte u of the key's row: 0 or 0xFF no usage; 0x81..0x83 page 1; 0xC0..0xD1
// page 12 with the consumer usage table entry u - 0xC0; 0xF1..0xF8 page 2; any other u page 7.
// Codes whose key index is outside 0..255 have no usage.
HidUsage usageOf(KeyCode code);

// The key of the first row whose usage byte matches: page 7 usage u gives byte u; page 1 usage
// 0x81..0x83 gives that byte; page 12 gives 0xC0 + the first consumer table entry equal to the
// usage; anything else, or no match, gives no key, and so does a byte whose key belongs to
// another page (keyboard usage 0x81 is not the system key of byte 0x81).
KeyCode keyCodeOfUsage(std::uint16_t page, std::uint16_t usage);

}  // namespace quillmar
