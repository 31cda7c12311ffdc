// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard map of the main window: which button stands for which key. Each of the 105 key
// buttons has a control id, a key code and a position in the keyboard's 6 x 21 key matrix; its
// skin key is "KEY_%03X" of the key index. The nine G keys, Fn and the six D keys have buttons
// of their own.
#pragma once

#include <array>
#include <cstdio>
#include <string>

#include "desktop/main_window/main_window_ids.h"
#include "keys/key_code.h"
#include "lighting/key_matrix.h"

namespace quillmar {

struct KeyButtonEntry {
    int pos;  // index in this table, also the slot of the key's mark flag
    int controlId;
    KeyCode code;
    int matrixPosition;
};

inline constexpr std::size_t kMainKeyCount = 105;
inline constexpr std::size_t kGKeyButtonCount = 9;
inline constexpr int kFnKeyId = 1174;
inline constexpr int kFnMatrixPosition = matrix_key::kFn;
inline constexpr int kFirstDKeyId = 1016;  // D1 .. D6: 1016 .. 1021
inline constexpr int kDKeyCount = 6;
inline constexpr int kHiddenKeyId = 1057;  // a hidden, disabled button of the resource

struct ResourceRect {
    int x;
    int y;
    int w;
    int h;
};

// D1 .. D6 sit above F1 .. F6; their places are fixed by the window, not by the skin.
inline constexpr std::array<ResourceRect, kDKeyCount> kDKeyRects{{
    {196, 132, 48, 24},
    {248, 132, 48, 24},
    {300, 132, 48, 24},
    {352, 132, 48, 24},
    {404, 132, 48, 24},
    {456, 132, 48, 24},
}};

// G9, whose dialog offers only the macro page.
inline constexpr int kG9KeyId = 1143;

const std::array<KeyButtonEntry, kMainKeyCount>& mainKeyTable();
// G1 .. G9.
const std::array<int, kGKeyButtonCount>& gKeyIds();

// "KEY_%03X" of the key index of the code.
std::string keySkinKey(KeyCode code);
// "FUNC_G%d" for G key n (1 .. 9).
std::string gKeySkinKey(int n);

const KeyButtonEntry* findMainKey(int controlId);
// G key n (1 .. 9) of a control id; 0 for any other id.
int gKeyNumberOf(int controlId);
bool isDKey(int controlId);

// What a screen reader and a tooltip call a key button: the key's name in the current language
// ("Caps Lock", "A"), "G1" .. "G9", "Fn", "D1" .. "D6"; empty for ids that are no key button.
std::string keyButtonName(int controlId);

}  // namespace quillmar
