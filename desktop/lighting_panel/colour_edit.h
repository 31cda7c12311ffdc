// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The three colour value edits (1208, 1209, 1210): digits only, a value of 256 or more becomes
// 255. Their values are not sent to the keyboard.
#pragma once

#include <string>
#include <string_view>

namespace quillmar {

struct ColourEditValue {
    int value = 0;     // 0..255
    std::string text;  // what the edit shows afterwards
};

// Reads the digits of the text as a decimal number (other characters, as from a paste, are
// dropped); 256 or more becomes 255; the text is the number in decimal. An edit without digits
// stays empty and counts as 0, so the user can clear it to type a new number.
ColourEditValue clampColourEdit(std::string_view text);

}  // namespace quillmar
