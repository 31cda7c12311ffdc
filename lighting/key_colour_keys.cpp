// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lighting/key_colour_keys.h"

#include "lighting/key_matrix.h"

namespace quillmar {

// The table is a function-local static, built on the first call (thread-safe in C++11 and later)
// and returned by reference for the life of the program. Its order is part of the contract.
// Indices 0..104 are the keys, 105 is Fn (kFnButtonId) and 106..114 are the nine G keys, all at
// kGKeys. isPaintableKey and isGKey test these index ranges, and KeyColourMirror uses the index as
// the row of its linked flags. Inserting or reordering entries therefore shifts both the ranges
// and the stored flags.
const std::array<KeyColourButton, kKeyColourButtonCount>& keyColourButtons() {
    // Each button id appears once. The G key ids are not contiguous: 1000..1004, then 1140..1143.
    // Positions are matrix_key values, so several rows of the grid have unused positions, such as
    // 13 and 17..20.
    static const std::array<KeyColourButton, kKeyColourButtonCount> buttons{{
        {1022, matrix_key::kEsc},         {1010, matrix_key::kF1},
        {1011, matrix_key::kF2},          {1012, matrix_key::kF3},
        {1013, matrix_key::kF4},          {1014, matrix_key::kF5},
        {1015, matrix_key::kF6},          {1023, matrix_key::kF7},
        {1024, matrix_key::kF8},          {1025, matrix_key::kF9},
        {1026, matrix_key::kF10},         {1027, matrix_key::kF11},
        {1028, matrix_key::kF12},         {1091, matrix_key::kPrint},
        {1092, matrix_key::kScroll},      {1093, matrix_key::kPause},
        {1029, matrix_key::kGrave},       {1030, matrix_key::k1},
        {1031, matrix_key::k2},           {1032, matrix_key::k3},
        {1033, matrix_key::k4},           {1034, matrix_key::k5},
        {1035, matrix_key::k6},           {1036, matrix_key::k7},
        {1037, matrix_key::k8},           {1038, matrix_key::k9},
        {1039, matrix_key::k0},           {1040, matrix_key::kMinus},
        {1041, matrix_key::kEquals},      {1043, matrix_key::kBackspace},
        {1094, matrix_key::kInsert},      {1095, matrix_key::kHome},
        {1096, matrix_key::kPageUp},      {1104, matrix_key::kNumLock},
        {1105, matrix_key::kPadSlash},    {1106, matrix_key::kPadStar},
        {1107, matrix_key::kPadMinus},    {1056, matrix_key::kTab},
        {1044, matrix_key::kQ},           {1045, matrix_key::kW},
        {1046, matrix_key::kE},           {1047, matrix_key::kR},
        {1048, matrix_key::kT},           {1049, matrix_key::kY},
        {1050, matrix_key::kU},           {1051, matrix_key::kI},
        {1052, matrix_key::kO},           {1053, matrix_key::kP},
        {1054, matrix_key::kLeftBracket}, {1055, matrix_key::kRightBracket},
        {1042, matrix_key::kBackslash},   {1097, matrix_key::kDelete},
        {1098, matrix_key::kEnd},         {1099, matrix_key::kPageDown},
        {1108, matrix_key::kPad7},        {1109, matrix_key::kPad8},
        {1110, matrix_key::kPad9},        {1111, matrix_key::kPadPlus},
        {1069, matrix_key::kCapsLock},    {1058, matrix_key::kA},
        {1059, matrix_key::kS},           {1060, matrix_key::kD},
        {1061, matrix_key::kF},           {1062, matrix_key::kG},
        {1063, matrix_key::kH},           {1064, matrix_key::kJ},
        {1065, matrix_key::kK},           {1066, matrix_key::kL},
        {1067, matrix_key::kSemicolon},   {1068, matrix_key::kApostrophe},
        {1070, matrix_key::kEnter},       {1112, matrix_key::kPad4},
        {1113, matrix_key::kPad5},        {1114, matrix_key::kPad6},
        {1082, matrix_key::kLeftShift},   {1199, matrix_key::kK45},
        {1071, matrix_key::kZ},           {1072, matrix_key::kX},
        {1073, matrix_key::kC},           {1074, matrix_key::kV},
        {1075, matrix_key::kB},           {1076, matrix_key::kN},
        {1077, matrix_key::kM},           {1078, matrix_key::kComma},
        {1079, matrix_key::kFullStop},    {1080, matrix_key::kSlash},
        {1081, matrix_key::kRightShift},  {1103, matrix_key::kUp},
        {1115, matrix_key::kPad1},        {1116, matrix_key::kPad2},
        {1117, matrix_key::kPad3},        {1118, matrix_key::kPadEnter},
        {1083, matrix_key::kLeftCtrl},    {1084, matrix_key::kLeftWin},
        {1085, matrix_key::kLeftAlt},     {1090, matrix_key::kSpace},
        {1086, matrix_key::kRightAlt},    {1087, matrix_key::kRightWin},
        {1088, matrix_key::kApp},         {1089, matrix_key::kRightCtrl},
        {1100, matrix_key::kLeft},        {1101, matrix_key::kDown},
        {1102, matrix_key::kRight},       {1120, matrix_key::kPad0},
        {1119, matrix_key::kPadDot},      {kFnButtonId, matrix_key::kFn},
        {1000, matrix_key::kGKeys},       {1001, matrix_key::kGKeys},
        {1002, matrix_key::kGKeys},       {1003, matrix_key::kGKeys},
        {1004, matrix_key::kGKeys},       {1140, matrix_key::kGKeys},
        {1141, matrix_key::kGKeys},       {1142, matrix_key::kGKeys},
        {1143, matrix_key::kGKeys},
    }};
    return buttons;
}

// A linear search of the 115 entries that returns the first index with the id. For example, 1022
// (Esc) gives 0, 1174 (Fn) gives 105, 1000 gives 106 and 1143 gives 114. Any id not in the table,
// including other buttons of the window, gives nullopt.
std::optional<std::size_t> keyColourButtonIndex(int buttonId) {
    const auto& buttons = keyColourButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].buttonId == buttonId) {
            return i;
        }
    }
    return std::nullopt;
}

// Looks the index up first and then reads its position, so every G key button gives 125 and Fn
// gives 110.
std::optional<int> keyMatrixPosition(int buttonId) {
    if (const auto index = keyColourButtonIndex(buttonId)) {
        return keyColourButtons()[*index].position;
    }
    return std::nullopt;
}

// Takes a table index, not a button id. The <= comparison makes index 105, Fn, paintable as well,
// so 0..105 are true and 106 upward false.
bool isPaintableKey(std::size_t buttonIndex) {
    return buttonIndex <= kPaintableKeyCount;  // the 105 keys and Fn right after them
}

// True only for indices 106..114. An index of 115 or more fails both this test and isPaintableKey.
bool isGKey(std::size_t buttonIndex) {
    return buttonIndex > kPaintableKeyCount && buttonIndex < kKeyColourButtonCount;
}

}  // namespace quillmar
