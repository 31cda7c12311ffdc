// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A key event of the key-assignment dialog, as the key capture and the macro recorder read it:
// the key code (from the event's native scan code through the evdev adapter, never from the
// layout-dependent key symbol), whether the key went down or up, and whether the press is an
// auto-repeat of a key held down.
#pragma once

#include <cstdint>

#include "keys/evdev_key_map.h"
#include "keys/key_code.h"

namespace quillmar {

struct DialogKeyEvent {
    KeyCode code = kNoKey;  // no key: a key without a set-1 scan code
    bool release = false;
    bool autoRepeat = false;

    bool operator==(const DialogKeyEvent&) const = default;
};

// From Qt's QKeyEvent::nativeScanCode(), type() == KeyRelease and isAutoRepeat().
inline DialogKeyEvent dialogKeyEventOfNative(std::uint32_t nativeScanCode, bool release,
                                             bool autoRepeat) {
    return {keyCodeOfNativeScanCode(nativeScanCode), release, autoRepeat};
}

constexpr KeyCode kKeyEscape = 0x001;
constexpr KeyCode kKeySpace = 0x039;

// Enter and keypad Enter: the dialog drops them (no default button), so they never confirm it.
constexpr bool isEnterKey(KeyCode code) {
    return code == 0x01C || code == 0x11C;
}

// Enter, keypad Enter or Space pressed (not repeated) on the key box arms the key capture, as a
// click on it does: keyboard users reach the capture the way they press a button.
constexpr bool isCaptureArmingKey(const DialogKeyEvent& event) {
    return !event.release && !event.autoRepeat &&
           (isEnterKey(event.code) || event.code == kKeySpace);
}

}  // namespace quillmar
