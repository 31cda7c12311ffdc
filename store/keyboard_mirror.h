// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the program knows the keyboard holds: whether the settings image is the keyboard's
// configuration (read from it, or chosen to replace it whole) or only a stand-in, and each
// profile's key table as last read from or written to the keyboard. Kept with the working copy,
// under its lock; the stand-in flag may also be read without it.
#pragma once

#include <array>
#include <atomic>
#include <optional>

#include "keys/key_table_codec.h"

namespace quillmar {

struct KeyboardMirror {
    // True while the image is not what the keyboard holds: nothing read yet, or a read that failed
    // part-way. Nothing built from a stand-in may be written over the keyboard's memory.
    std::atomic<bool> imageIsStandIn{true};
    // Profiles 0..2; none when unknown (never read, or a write of it that failed part-way).
    std::array<std::optional<KeyTable>, 3> keyTables;

    // The keyboard went away or its configuration could not be read.
    void forget() {
        imageIsStandIn = true;
        keyTables = {};
    }
};

}  // namespace quillmar
