// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the keyboard map shows for the records of one profile: each key button's lit state,
// tooltip (the `describeAssignment` text) and keycap caption, and its mark in key-marking mode.
// Pure functions over the settings image; the caller holds the image lock.
//
// Only the blocks of the profiles 0..2 are ever read or written. With the active profile unknown
// (-1) or no editable profile (3), every key shows unlit with its plain name, no mark is shown and
// no mark can be changed.
#pragma once

#include <optional>
#include <vector>

#include "desktop/main_window/main_window_view.h"
#include "device/profile_numbers.h"
#include "store/settings_image.h"

namespace quillmar {

// G1..G9 (records 256..264), then the 105 keys in table order (their key index).
std::vector<KeyLook> keyDisplay(const ImageContent& image, int activeProfile);
// G1..G9 only.
std::vector<KeyLook> gKeyDisplay(const ImageContent& image, int activeProfile);

// The marks: G1..G9 in records 0..8, the 105 keys in the record of their table position.
std::vector<KeyMark> keyMarks(const ImageContent& image, int activeProfile);

// Inverts the mark in the record `slot` of the profile's block (0 becomes 1, anything else 0).
// The new mark; nothing (and no change) for a profile outside 0..2 or a slot outside 0..511.
std::optional<bool> toggleMark(ImageContent& image, int activeProfile, int slot);

// Restore defaults: the records of G1..G9 and of the 105 keys of the profile's block become
// zeros. False (no change) for a profile outside 0..2.
bool resetKeyRecords(ImageContent& image, int activeProfile);

}  // namespace quillmar
