// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keys/modifier_keys.h"

namespace quillmar {

// The table is scanned in order, so when several bits are set the lowest one wins. For example,
// bits 0x12 (0x02 and 0x10) give 0x02's code, 0x02A.
KeyCode modifierKeyCode(std::uint8_t bits) {
    for (const ModifierKey& key : kModifierKeys) {
        if ((bits & key.bit) != 0) {
            return key.code;
        }
    }
    return kNoKey;
}

// Gives 0 for any code not in the table, which is the value isModifierKey tests against.
std::uint8_t modifierBit(KeyCode code) {
    for (const ModifierKey& key : kModifierKeys) {
        if (key.code == code) {
            return key.bit;
        }
    }
    return 0;
}

}  // namespace quillmar
