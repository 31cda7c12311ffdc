#include "lighting/key_colour_keys.h"

namespace quillmar {

const std::array<KeyColourButton, kKeyColourButtonCount>& keyColourButtons() {
    static const std::array<KeyColourButton, kKeyColourButtonCount> buttons{{
        {1022, 0},                      // Esc
        {1010, 1},                      // F1
        {1011, 2},                      // F2
        {1012, 3},                      // F3
        {1013, 4},                      // F4
        {1014, 5},                      // F5
        {1015, 6},                      // F6
        {1023, 7},                      // F7
        {1024, 8},                      // F8
        {1025, 9},                      // F9
        {1026, 10},                     // F10
        {1027, 11},                     // F11
        {1028, 12},                     // F12
        {1091, 14},                     // Print
        {1092, 15},                     // Scroll
        {1093, 16},                     // Pause
        {1029, 21},                     // grave accent
        {1030, 22},                     // 1
        {1031, 23},                     // 2
        {1032, 24},                     // 3
        {1033, 25},                     // 4
        {1034, 26},                     // 5
        {1035, 27},                     // 6
        {1036, 28},                     // 7
        {1037, 29},                     // 8
        {1038, 30},                     // 9
        {1039, 31},                     // 0
        {1040, 32},                     // minus
        {1041, 33},                     // equals
        {1043, 34},                     // Backspace
        {1094, 35},                     // Insert
        {1095, 36},                     // Home
        {1096, 37},                     // Page Up
        {1104, 38},                     // Num Lock
        {1105, 39},                     // keypad /
        {1106, 40},                     // keypad *
        {1107, 41},                     // keypad -
        {1056, 42},                     // Tab
        {1044, 43},                     // Q
        {1045, 44},                     // W
        {1046, 45},                     // E
        {1047, 46},                     // R
        {1048, 47},                     // T
        {1049, 48},                     // Y
        {1050, 49},                     // U
        {1051, 50},                     // I
        {1052, 51},                     // O
        {1053, 52},                     // P
        {1054, 53},                     // left bracket
        {1055, 54},                     // right bracket
        {1042, 55},                     // backslash
        {1097, 56},                     // Delete
        {1098, 57},                     // End
        {1099, 58},                     // Page Down
        {1108, 59},                     // keypad 7
        {1109, 60},                     // keypad 8
        {1110, 61},                     // keypad 9
        {1111, 62},                     // keypad +
        {1069, 63},                     // CapsLock
        {1058, 64},                     // A
        {1059, 65},                     // S
        {1060, 66},                     // D
        {1061, 67},                     // F
        {1062, 68},                     // G
        {1063, 69},                     // H
        {1064, 70},                     // J
        {1065, 71},                     // K
        {1066, 72},                     // L
        {1067, 73},                     // semicolon
        {1068, 74},                     // apostrophe
        {1070, 76},                     // Enter
        {1112, 80},                     // keypad 4
        {1113, 81},                     // keypad 5
        {1114, 82},                     // keypad 6
        {1082, 84},                     // left Shift
        {1199, 85},                     // K45
        {1071, 86},                     // Z
        {1072, 87},                     // X
        {1073, 88},                     // C
        {1074, 89},                     // V
        {1075, 90},                     // B
        {1076, 91},                     // N
        {1077, 92},                     // M
        {1078, 93},                     // comma
        {1079, 94},                     // full stop
        {1080, 95},                     // slash
        {1081, 97},                     // right Shift
        {1103, 99},                     // Up
        {1115, 101},                    // keypad 1
        {1116, 102},                    // keypad 2
        {1117, 103},                    // keypad 3
        {1118, 104},                    // keypad Enter
        {1083, 105},                    // left Ctrl
        {1084, 106},                    // left Win
        {1085, 107},                    // left Alt
        {1090, 108},                    // Space
        {1086, 109},                    // right Alt
        {1087, 112},                    // right Win
        {1088, 111},                    // App
        {1089, 113},                    // right Ctrl
        {1100, 119},                    // Left
        {1101, 120},                    // Down
        {1102, 121},                    // Right
        {1120, 123},                    // keypad 0
        {1119, 124},                    // keypad .
        {kFnButtonId, kFnKeyPosition},  // Fn
        {1000, kGKeyPosition},          // G1..G9
        {1001, kGKeyPosition},
        {1002, kGKeyPosition},
        {1003, kGKeyPosition},
        {1004, kGKeyPosition},
        {1140, kGKeyPosition},
        {1141, kGKeyPosition},
        {1142, kGKeyPosition},
        {1143, kGKeyPosition},
    }};
    return buttons;
}

std::optional<std::size_t> keyColourButtonIndex(int buttonId) {
    const auto& buttons = keyColourButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].buttonId == buttonId) {
            return i;
        }
    }
    return std::nullopt;
}

bool isPaintableKey(std::size_t buttonIndex) {
    return buttonIndex <= kPaintableKeyCount;  // the 105 keys and Fn right after them
}

bool isGKey(std::size_t buttonIndex) {
    return buttonIndex > kPaintableKeyCount && buttonIndex < kKeyColourButtonCount;
}

}  // namespace quillmar
