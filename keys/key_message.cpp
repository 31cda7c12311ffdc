// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keys/key_message.h"

#include "keys/virtual_key_table.h"

namespace quillmar {

// Takes the key code from bits 16-24 of the key data, so the extended flag becomes bit 8 of the
// code. The virtual-key table is used instead only when a virtual key is given and the scan-code
// byte is 0. Three alternative codes are then folded onto the key they share.
KeyCode keyCodeOfKeyMessage(std::uint32_t virtualKey, std::uint32_t keyData) {
    const auto s = static_cast<KeyCode>((keyData >> 16) & 0x1FF);
    KeyCode code = s;
    if (virtualKey != kVirtualKeyNoMapping && (s & 0xFF) == 0) {
        code = keyCodeOfVirtualKey(virtualKey);
    }
    switch (code) {
        case kKeyBreak:
            return kKeyPause;
        case kKeySysReq:
            return kKeyPrintScreen;
        case kKeyRightShiftExtended:
            return kKeyRightShift;
        default:
            return code;
    }
}

}  // namespace quillmar
