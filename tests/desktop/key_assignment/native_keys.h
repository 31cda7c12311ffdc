// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Key events as the dialog receives them from Qt: the native scan code is the evdev code + 8 on
// X11 and Wayland (linux/input-event-codes.h numbering).
#pragma once

#include <cstdint>

#include "keys/dialog_key_event.h"
#include "keys/evdev_key_map.h"

namespace quillmar::testing {

enum Evdev : std::uint32_t {
    kEvEsc = 1,
    kEvTab = 15,
    kEvQ = 16,
    kEvEnter = 28,
    kEvA = 30,
    kEvF = 33,
    kEvLeftShift = 42,
    kEvB = 48,
    kEvLeftAlt = 56,
    kEvSpace = 57,
    kEvKeypadEnter = 96,
    kEvSysRq = 99,  // Print Screen
    kEvMute = 113,
    kEvVolumeUp = 115,
    kEvLeftMeta = 125,
    kEvUnknown = 240,  // KEY_UNKNOWN: no scan code
};

inline DialogKeyEvent press(std::uint32_t evdev) {
    return dialogKeyEventOfNative(evdev + kNativeScanCodeOffset, false, false);
}
inline DialogKeyEvent repeat(std::uint32_t evdev) {
    return dialogKeyEventOfNative(evdev + kNativeScanCodeOffset, false, true);
}
// X11 reports auto-repeat as a release and a press, both flagged.
inline DialogKeyEvent repeatRelease(std::uint32_t evdev) {
    return dialogKeyEventOfNative(evdev + kNativeScanCodeOffset, true, true);
}
inline DialogKeyEvent release(std::uint32_t evdev) {
    return dialogKeyEventOfNative(evdev + kNativeScanCodeOffset, true, false);
}

}  // namespace quillmar::testing
