// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Linux key events to the key message form that keyCodeOfKeyMessage reads. A key event of our own
// window carries the evdev key code (Qt's nativeScanCode() is the evdev code + 8 on X11 and
// Wayland); this adapter turns it into the set-1 make code and the E0 flag the keyboard itself
// would send, so the key codes are the same as on the keyboard's own tables.
#pragma once

#include <cstdint>
#include <optional>

#include "keys/key_code.h"

namespace quillmar {

struct ScanCode {
    std::uint8_t code = 0;  // set-1 make code
    bool extended = false;  // sent after the E0 prefix

    bool operator==(const ScanCode&) const = default;
};

// X11 and Wayland key codes are evdev codes plus this offset.
inline constexpr std::uint32_t kNativeScanCodeOffset = 8;

// The scan code of an evdev key code (linux/input-event-codes.h numbering); nullopt for keys
// without a set-1 code.
std::optional<ScanCode> scanCodeOfEvdev(std::uint16_t evdevCode);

// keyCodeOfKeyMessage of the scan code of an evdev key code; no key when there is none.
KeyCode keyCodeOfEvdev(std::uint16_t evdevCode);

// The same from Qt's nativeScanCode(); no key for values below the offset.
KeyCode keyCodeOfNativeScanCode(std::uint32_t nativeScanCode);

}  // namespace quillmar
