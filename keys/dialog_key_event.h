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

// Enter, keypad Enter and Esc: the dialog drops their presses and releases, so they neither
// confirm nor cancel it (a key being captured or recorded must not close the dialog).
constexpr bool isDialogCloseKey(KeyCode code) {
    return code == 0x001 || code == 0x01C || code == 0x11C;
}

}  // namespace quillmar
