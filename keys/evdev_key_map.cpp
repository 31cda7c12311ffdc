// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keys/evdev_key_map.h"

#include <array>

#include "keys/key_message.h"

namespace quillmar {

namespace {

struct EvdevEntry {
    std::uint16_t evdev;
    std::uint8_t code;
    bool extended;
};

// evdev codes 1..83 were numbered after the set-1 make codes and equal them, except Num Lock
// (69), which the keyboard sends as E0 45 while Pause is the plain 45 (evdev 119).
constexpr std::uint16_t kLastIdentityCode = 83;
constexpr std::uint16_t kEvdevNumLock = 69;

constexpr EvdevEntry kEntries[] = {
    {69, 0x45, true},    // Num Lock
    {85, 0x76, false},   // Zenkaku/Hankaku
    {86, 0x56, false},   // the key beside left Shift (K45)
    {87, 0x57, false},   // F11
    {88, 0x58, false},   // F12
    {89, 0x73, false},   // Ro (K56)
    {90, 0x78, false},   // Katakana
    {91, 0x77, false},   // Hiragana
    {92, 0x79, false},   // Henkan (CHG)
    {93, 0x70, false},   // Katakana/Hiragana (ROMA)
    {94, 0x7B, false},   // Muhenkan (N-CHG)
    {96, 0x1C, true},    // keypad Enter
    {97, 0x1D, true},    // right Ctrl
    {98, 0x35, true},    // keypad /
    {99, 0x37, true},    // Print Screen / Sys Rq
    {100, 0x38, true},   // right Alt
    {102, 0x47, true},   // Home
    {103, 0x48, true},   // Up
    {104, 0x49, true},   // Page Up
    {105, 0x4B, true},   // Left
    {106, 0x4D, true},   // Right
    {107, 0x4F, true},   // End
    {108, 0x50, true},   // Down
    {109, 0x51, true},   // Page Down
    {110, 0x52, true},   // Insert
    {111, 0x53, true},   // Delete
    {113, 0x20, true},   // Mute
    {114, 0x2E, true},   // Volume Down
    {115, 0x30, true},   // Volume Up
    {116, 0x5E, true},   // Power
    {117, 0x59, false},  // keypad =
    {119, 0x45, false},  // Pause
    {121, 0x7E, false},  // keypad comma (K107)
    {122, 0x72, false},  // Hangul (KR)
    {123, 0x71, false},  // Hanja (KL)
    {124, 0x7D, false},  // Yen (K14)
    {125, 0x5B, true},   // left Win
    {126, 0x5C, true},   // right Win
    {127, 0x5D, true},   // Application (menu)
    {128, 0x68, true},   // browser Stop
    {140, 0x21, true},   // Calculator
    {142, 0x5F, true},   // Sleep
    {143, 0x63, true},   // Wake
    {155, 0x6C, true},   // Mail
    {156, 0x66, true},   // browser Favourites
    {157, 0x6B, true},   // My Computer
    {158, 0x6A, true},   // browser Back
    {159, 0x69, true},   // browser Forward
    {163, 0x19, true},   // Next Track
    {164, 0x22, true},   // Play/Pause
    {165, 0x10, true},   // Previous Track
    {166, 0x24, true},   // Stop
    {171, 0x6D, true},   // media player (consumer control configuration)
    {172, 0x32, true},   // browser Home
    {173, 0x67, true},   // browser Refresh
    {183, 0x64, false},  // F13
    {217, 0x65, true},   // browser Search
    {226, 0x6D, true},   // media player
};

}  // namespace

std::optional<ScanCode> scanCodeOfEvdev(std::uint16_t evdevCode) {
    if (evdevCode >= 1 && evdevCode <= kLastIdentityCode && evdevCode != kEvdevNumLock) {
        return ScanCode{static_cast<std::uint8_t>(evdevCode), false};
    }
    for (const EvdevEntry& entry : kEntries) {
        if (entry.evdev == evdevCode) {
            return ScanCode{entry.code, entry.extended};
        }
    }
    return std::nullopt;
}

KeyCode keyCodeOfEvdev(std::uint16_t evdevCode) {
    const auto scan = scanCodeOfEvdev(evdevCode);
    if (!scan) {
        return kNoKey;
    }
    return keyCodeOfKeyMessage(0, keyDataOf(scan->code, scan->extended));
}

KeyCode keyCodeOfNativeScanCode(std::uint32_t nativeScanCode) {
    if (nativeScanCode < kNativeScanCodeOffset || nativeScanCode - kNativeScanCodeOffset > 0xFFFF) {
        return kNoKey;
    }
    return keyCodeOfEvdev(static_cast<std::uint16_t>(nativeScanCode - kNativeScanCodeOffset));
}

}  // namespace quillmar
