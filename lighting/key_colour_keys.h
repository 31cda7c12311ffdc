// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key buttons of the main window that carry a key colour, and the key position each one
// colours in the keyboard's key colour table (a 6 x 21 grid, position = 21 x row + column; the
// positions themselves are named in lighting/key_matrix.h). This is the one place where a key
// button meets its matrix position: the keyboard map of the main window takes its positions from
// here. The 105 keys and Fn can be painted; the nine G keys show the colour of position 125 but
// are never painted (a click on one always goes to the key-assignment dialog).
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "lighting/key_matrix.h"

namespace quillmar {

struct KeyColourButton {
    int buttonId = 0;
    int position = 0;
};

inline constexpr std::size_t kPaintableKeyCount = 105;  // without Fn
inline constexpr std::size_t kColourGKeyCount = 9;
inline constexpr std::size_t kKeyColourButtonCount = kPaintableKeyCount + 1 + kColourGKeyCount;
inline constexpr int kFnButtonId = 1174;
inline constexpr int kFnKeyPosition = matrix_key::kFn;
inline constexpr int kGKeyPosition = matrix_key::kGKeys;
inline constexpr int kKeyColourPositions = 126;  // positions a profile's mode colours

// Every button with a key colour: the 105 keys in the order the user-mode file lists them, then
// Fn, then G1..G9. The index in this table is the slot of the button's linked flags.
const std::array<KeyColourButton, kKeyColourButtonCount>& keyColourButtons();

// Index in keyColourButtons() of a button id; nullopt for a button without a key colour.
std::optional<std::size_t> keyColourButtonIndex(int buttonId);

// The matrix position of a key button; nullopt for a button without one (D keys, the hidden
// button, anything that is no key).
std::optional<int> keyMatrixPosition(int buttonId);

// The buttons a user mode loads and a click paints: the 105 keys and Fn (not the G keys).
bool isPaintableKey(std::size_t buttonIndex);
bool isGKey(std::size_t buttonIndex);

}  // namespace quillmar
