// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Keys that the keyboard's forms keep: a key stored in a key table entry or a macro action reads
// back as the same key. Break shares its usage with Pause and reads back as Pause, so it is left
// out; every other key of the assignable list is kept by both forms.
#pragma once

#include <vector>

#include "keys/key_code.h"
#include "keys/key_code_table.h"
#include "keys/media_keys.h"

namespace quillmar::test {

inline std::vector<KeyCode> singleKeysKeptByTheKeyboard() {
    std::vector<KeyCode> keys;
    for (int i = 0; i < kAssignableKeyCount; ++i) {
        const KeyCode code = keyCodeOfListIndex(i);
        if (code != kKeyBreak) {
            keys.push_back(code);
        }
    }
    return keys;
}

// Macro actions also keep the media keys and the system keys Power, Sleep and Wake.
inline std::vector<KeyCode> macroKeysKeptByTheKeyboard() {
    std::vector<KeyCode> keys = singleKeysKeptByTheKeyboard();
    for (const MediaKey& media : kMediaKeys) {
        keys.push_back(media.code);
    }
    keys.insert(keys.end(), {0x15E, 0x15F, 0x163});
    return keys;
}

}  // namespace quillmar::test
