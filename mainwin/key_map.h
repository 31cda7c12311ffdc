// The keyboard map of the main window: which button stands for which key. Each of the 105 key
// buttons has a control id, a key code and a position in the keyboard's 6 x 21 key matrix; its
// skin key is "KEY_%03X" of the key index. The nine G keys, Fn and the six D keys have buttons
// of their own.
#pragma once

#include <array>
#include <cstdio>
#include <string>

#include "keys/key_code.h"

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
inline constexpr int kFnMatrixPosition = 110;
inline constexpr int kFirstDKeyId = 1016;  // D1 .. D6: 1016 .. 1021
inline constexpr int kDKeyCount = 6;
inline constexpr int kHiddenKeyId = 1057;  // a hidden, disabled button of the resource

const std::array<KeyButtonEntry, kMainKeyCount>& mainKeyTable();
// G1 .. G9.
const std::array<int, kGKeyButtonCount>& gKeyIds();

// "KEY_%03X" of the key index of the code.
std::string keySkinKey(KeyCode code);
// "FUNC_G%d" for G key n (1 .. 9).
std::string gKeySkinKey(int n);

const KeyButtonEntry* findMainKey(int controlId);

}  // namespace quillmar
