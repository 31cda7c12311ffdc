// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keys/evdev_key_map.h"

#include <gtest/gtest.h>

#include <set>

#include "keys/key_code_table.h"
#include "keys/media_keys.h"

namespace quillmar {
namespace {

// Key codes of the 105 keys of the main window's keyboard map.
constexpr KeyCode kKeyboardMapKeys[] = {
    0x01E, 0x030, 0x02E, 0x020, 0x012, 0x021, 0x022, 0x023, 0x017, 0x024, 0x025, 0x026,
    0x032, 0x031, 0x018, 0x019, 0x010, 0x013, 0x01F, 0x014, 0x016, 0x02F, 0x011, 0x02D,
    0x015, 0x02C, 0x002, 0x003, 0x004, 0x005, 0x006, 0x007, 0x008, 0x009, 0x00A, 0x00B,
    0x01C, 0x001, 0x00E, 0x00F, 0x039, 0x00C, 0x00D, 0x01A, 0x01B, 0x02B, 0x027, 0x028,
    0x029, 0x033, 0x034, 0x035, 0x03B, 0x03C, 0x03D, 0x03E, 0x03F, 0x040, 0x041, 0x042,
    0x043, 0x044, 0x057, 0x058, 0x137, 0x045, 0x152, 0x153, 0x147, 0x14F, 0x149, 0x151,
    0x148, 0x150, 0x14B, 0x14D, 0x046, 0x03A, 0x15D, 0x01D, 0x11D, 0x02A, 0x036, 0x038,
    0x138, 0x15B, 0x15C, 0x04F, 0x050, 0x051, 0x04B, 0x04C, 0x04D, 0x047, 0x048, 0x049,
    0x052, 0x145, 0x11C, 0x053, 0x135, 0x037, 0x04A, 0x04E, 0x056};

// Collects every key code that keyCodeOfEvdev yields for evdev codes 0 through 0x2FF, leaving out
// kNoKey. The three tests below check their keys against this set.
std::set<KeyCode> reachableKeyCodes() {
    std::set<KeyCode> codes;
    for (std::uint32_t evdev = 0; evdev < 0x300; ++evdev) {
        const KeyCode code = keyCodeOfEvdev(static_cast<std::uint16_t>(evdev));
        if (code != kNoKey) {
            codes.insert(code);
        }
    }
    return codes;
}

TEST(EvdevKeyMap, EveryKeyOfTheKeyboardMapCanBeCaptured) {
    // The static_assert fixes the table at 105 entries at compile time, so adding or dropping a
    // code breaks the build instead of quietly changing what is checked.
    static_assert(std::size(kKeyboardMapKeys) == 105);
    const auto reachable = reachableKeyCodes();
    for (const KeyCode code : kKeyboardMapKeys) {
        // std::hex prints a failing code in hex, matching how the table is written.
        EXPECT_TRUE(reachable.count(code)) << std::hex << code;
    }
}

TEST(EvdevKeyMap, EveryMediaKeyIsRecognised) {
    const auto reachable = reachableKeyCodes();
    // Every media key's code must come out of at least one evdev code. A failure is named by the
    // key's language key.
    for (const MediaKey& key : kMediaKeys) {
        EXPECT_TRUE(reachable.count(key.code)) << key.languageKey;
    }
}

TEST(EvdevKeyMap, EveryReachableCodeHasARowInTheKeyCodeTable) {
    for (const KeyCode code : reachableKeyCodes()) {
        // Every reachable code must index inside the table. The non-empty row check skips exactly
        // 0x059 and 0x076, 0x077 and 0x078.
        EXPECT_LT(keyIndexOf(code), kKeyCodeTableRows);
        // Keypad "=" and three Japanese keys have no row of their own.
        if (code != 0x059 && (code < 0x076 || code > 0x078)) {
            EXPECT_FALSE(keyCodeRowOf(code).empty()) << std::hex << code;
        }
    }
}

// One parameter: an evdev code and the key code that both lookups must return for it.
struct EvdevCase {
    std::uint16_t evdev;
    KeyCode code;
};

class KeyCodeOfEvdev : public ::testing::TestWithParam<EvdevCase> {};

TEST_P(KeyCodeOfEvdev, GivesTheKeyboardsOwnCode) {
    EXPECT_EQ(keyCodeOfEvdev(GetParam().evdev), GetParam().code);
    // The native scan code is the evdev code plus kNativeScanCodeOffset, so each case checks both
    // paths. For example, Esc is checked as evdev 1 and as native 1 + offset.
    EXPECT_EQ(keyCodeOfNativeScanCode(GetParam().evdev + kNativeScanCodeOffset), GetParam().code);
}

// The mapping is not the identity. Evdev 69 (Num Lock) becomes the extended code 0x145 while 119
// (Pause) takes 0x045, and 183 (F13) maps to 0x064. Codes 0, 84 and 0x2FF give kNoKey.
INSTANTIATE_TEST_SUITE_P(Cases, KeyCodeOfEvdev,
                         ::testing::Values(EvdevCase{1, 0x001},    // Esc
                                           EvdevCase{30, 0x01E},   // A
                                           EvdevCase{54, 0x036},   // right Shift
                                           EvdevCase{69, 0x145},   // Num Lock
                                           EvdevCase{119, 0x045},  // Pause
                                           EvdevCase{99, 0x137},   // Print Screen
                                           EvdevCase{96, 0x11C},   // keypad Enter
                                           EvdevCase{98, 0x135},   // keypad /
                                           EvdevCase{125, 0x15B},  // left Win
                                           EvdevCase{127, 0x15D},  // menu
                                           EvdevCase{86, 0x056},   // K45
                                           EvdevCase{113, 0x120},  // Mute
                                           EvdevCase{183, 0x064},  // F13
                                           EvdevCase{0, kNoKey},   // reserved
                                           EvdevCase{84, kNoKey},  // unused code
                                           EvdevCase{0x2FF, kNoKey}));

TEST(EvdevKeyMap, ScanCodesCarryTheExtendedFlag) {
    // The same scan byte maps to two keys depending on the extended flag: 0x45 is evdev 69 when
    // extended and 119 when not, and 0x1D is 97 when extended and 29 when not. Evdev 500 gives
    // nullopt.
    EXPECT_EQ(scanCodeOfEvdev(69), (ScanCode{0x45, true}));
    EXPECT_EQ(scanCodeOfEvdev(119), (ScanCode{0x45, false}));
    EXPECT_EQ(scanCodeOfEvdev(97), (ScanCode{0x1D, true}));
    EXPECT_EQ(scanCodeOfEvdev(29), (ScanCode{0x1D, false}));
    EXPECT_EQ(scanCodeOfEvdev(500), std::nullopt);
}

TEST(EvdevKeyMap, NativeScanCodesBelowTheOffsetAreNoKey) {
    // Every native value below the offset gives kNoKey, and so does 0xFFFFFFFF, the largest 32-bit
    // value.
    for (std::uint32_t native = 0; native < kNativeScanCodeOffset; ++native) {
        EXPECT_EQ(keyCodeOfNativeScanCode(native), kNoKey);
    }
    EXPECT_EQ(keyCodeOfNativeScanCode(0xFFFFFFFF), kNoKey);
}

}  // namespace
}  // namespace quillmar
