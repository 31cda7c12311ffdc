// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The "Flip" layer switch of the keyboard map: "0" or "1" under "PROFILES"/"Flip" of the per-user
// profile strings. Flip 0 enables F1..F4; Flip 1 disables them. D1..D6 stay disabled with either:
// this keyboard gives them no key code and no matrix position, so a click could do nothing.
#pragma once

#include <string>
#include <vector>

#include "config/app_profile_store.h"

namespace quillmar {

// The stored state; a missing or empty value counts as 0, anything but "0" as 1.
int readFlip(const AppProfileStore& store);
// Writes the inverse of the stored state and returns the new state.
int toggleFlip(const AppProfileStore& store);

struct FlipLayout {
    std::vector<int> enabled;
    std::vector<int> disabled;
    bool indicatorSetB = false;  // the layer indicator 1129 shows picture set B
    // The arrows beside the layer switches 1130 and 1131 show the stored state from the start
    // (section "BUTTONINFO2" of the skin): down arrows for Flip 0, up arrows for Flip 1.
    std::string leftArrowPicture;
    std::string rightArrowPicture;
};
FlipLayout flipLayout(int flip);

}  // namespace quillmar
