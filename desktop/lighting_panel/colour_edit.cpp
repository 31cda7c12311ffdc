// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/lighting_panel/colour_edit.h"

#include <algorithm>

namespace quillmar {

// Takes digits wherever they sit and caps the value at 255 after each digit, so a long input can't
// overflow. Example: "3a00" reads 3, then 30, then 300, which is capped to 255.
ColourEditValue clampColourEdit(std::string_view text) {
    bool anyDigit = false;
    int value = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            value = std::min(value * 10 + (c - '0'), 255);
        }
    }
    if (!anyDigit) {
        return {0, ""};
    }
    return {value, std::to_string(value)};
}

}  // namespace quillmar
