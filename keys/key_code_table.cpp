// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keys/key_code_table.h"

namespace quillmar {

namespace {

// One source line of the table: row is the key index it fills, and buildTable copies the other
// four fields unchanged into that row's KeyCodeRow. For a plain key the row equals its key code;
// for an extended key it is the code minus 128, so Num Enter 0x11C sits at row 284 - 128 = 156.
struct RowEntry {
    // Must lie in 0..255, since buildTable indexes the table with it; if two entries named the
    // same row, the later one would overwrite the earlier.
    int row;
    // Position 0..110 in the assignable key list, or 0x8000 (kNotInKeyList) for keys the list does
    // not offer. The value 103 appears twice, at rows 54 and 182, so a search by list index stops
    // at row 54.
    std::uint16_t listIndex;
    // Points at a string literal, which has static storage, so the view stays valid for the whole
    // run.
    std::string_view plainName;
    // The HID usage byte that usageOf turns into a page and usage; 0 where the key has no usage,
    // as for Sys Req, F13, the pan and double-click actions and several office actions.
    std::uint8_t usage;
    // Language key of the display name; F13 at row 100 is the only entry with an empty key.
    std::string_view languageKey;
};

// Rows that hold a key; every other row is empty.
constexpr RowEntry kRows[] = {
    {1, 37, "Esc", 0x29, "IDS_KEYBOARD_ESC"},                           // 0x001
    {2, 26, "1", 0x1E, "IDS_KEYBOARD_1"},                               // 0x002
    {3, 27, "2", 0x1F, "IDS_KEYBOARD_2"},                               // 0x003
    {4, 28, "3", 0x20, "IDS_KEYBOARD_3"},                               // 0x004
    {5, 29, "4", 0x21, "IDS_KEYBOARD_4"},                               // 0x005
    {6, 30, "5", 0x22, "IDS_KEYBOARD_5"},                               // 0x006
    {7, 31, "6", 0x23, "IDS_KEYBOARD_6"},                               // 0x007
    {8, 32, "7", 0x24, "IDS_KEYBOARD_7"},                               // 0x008
    {9, 33, "8", 0x25, "IDS_KEYBOARD_8"},                               // 0x009
    {10, 34, "9", 0x26, "IDS_KEYBOARD_9"},                              // 0x00A
    {11, 35, "0", 0x27, "IDS_KEYBOARD_0"},                              // 0x00B
    {12, 41, "-", 0x2D, "IDS_KEYBOARD_MINUS"},                          // 0x00C
    {13, 42, "=", 0x2E, "IDS_KEYBOARD_EQU"},                            // 0x00D
    {14, 38, "Backspace", 0x2A, "IDS_KEYBOARD_BS"},                     // 0x00E
    {15, 39, "Tab", 0x2B, "IDS_KEYBOARD_TAB"},                          // 0x00F
    {16, 16, "Q", 0x14, "IDS_KEYBOARD_Q"},                              // 0x010
    {17, 22, "W", 0x1A, "IDS_KEYBOARD_W"},                              // 0x011
    {18, 4, "E", 0x08, "IDS_KEYBOARD_E"},                               // 0x012
    {19, 17, "R", 0x15, "IDS_KEYBOARD_R"},                              // 0x013
    {20, 19, "T", 0x17, "IDS_KEYBOARD_T"},                              // 0x014
    {21, 24, "Y", 0x1C, "IDS_KEYBOARD_Y"},                              // 0x015
    {22, 20, "U", 0x18, "IDS_KEYBOARD_U"},                              // 0x016
    {23, 8, "I", 0x0C, "IDS_KEYBOARD_I"},                               // 0x017
    {24, 14, "O", 0x12, "IDS_KEYBOARD_O"},                              // 0x018
    {25, 15, "P", 0x13, "IDS_KEYBOARD_P"},                              // 0x019
    {26, 43, "[", 0x2F, "IDS_KEYBOARD_SB1"},                            // 0x01A
    {27, 44, "]", 0x30, "IDS_KEYBOARD_SB2"},                            // 0x01B
    {28, 36, "Enter", 0x28, "IDS_KEYBOARD_ENTER"},                      // 0x01C
    {29, 98, "Ctrl", 0xE0, "IDS_KEYBOARD_LCTRL"},                       // 0x01D
    {30, 0, "A", 0x04, "IDS_KEYBOARD_A"},                               // 0x01E
    {31, 18, "S", 0x16, "IDS_KEYBOARD_S"},                              // 0x01F
    {32, 3, "D", 0x07, "IDS_KEYBOARD_D"},                               // 0x020
    {33, 5, "F", 0x09, "IDS_KEYBOARD_F"},                               // 0x021
    {34, 6, "G", 0x0A, "IDS_KEYBOARD_G"},                               // 0x022
    {35, 7, "H", 0x0B, "IDS_KEYBOARD_H"},                               // 0x023
    {36, 9, "J", 0x0D, "IDS_KEYBOARD_J"},                               // 0x024
    {37, 10, "K", 0x0E, "IDS_KEYBOARD_K"},                              // 0x025
    {38, 11, "L", 0x0F, "IDS_KEYBOARD_L"},                              // 0x026
    {39, 46, ";", 0x33, "IDS_KEYBOARD_SEM"},                            // 0x027
    {40, 47, "'", 0x34, "IDS_KEYBOARD_QUOT"},                           // 0x028
    {41, 48, "`", 0x35, "IDS_KEYBOARD_AID1"},                           // 0x029
    {42, 99, "Shift", 0xE1, "IDS_KEYBOARD_LSHIFT"},                     // 0x02A
    {43, 45, "\\", 0x31, "IDS_KEYBOARD_AV"},                            // 0x02B
    {44, 25, "Z", 0x1D, "IDS_KEYBOARD_Z"},                              // 0x02C
    {45, 23, "X", 0x1B, "IDS_KEYBOARD_X"},                              // 0x02D
    {46, 2, "C", 0x06, "IDS_KEYBOARD_C"},                               // 0x02E
    {47, 21, "V", 0x19, "IDS_KEYBOARD_V"},                              // 0x02F
    {48, 1, "B", 0x05, "IDS_KEYBOARD_B"},                               // 0x030
    {49, 13, "N", 0x11, "IDS_KEYBOARD_N"},                              // 0x031
    {50, 12, "M", 0x10, "IDS_KEYBOARD_M"},                              // 0x032
    {51, 49, ",", 0x36, "IDS_KEYBOARD_COMMA"},                          // 0x033
    {52, 50, ".", 0x37, "IDS_KEYBOARD_PER"},                            // 0x034
    {53, 51, "/", 0x38, "IDS_KEYBOARD_VIR"},                            // 0x035
    {54, 103, "Right Shift", 0xE5, "IDS_KEYBOARD_RSHIFT"},              // 0x036
    {55, 81, "Num *", 0x55, "IDS_KEYBOARD_S_AST"},                      // 0x037
    {56, 100, "Alt", 0xE2, "IDS_KEYBOARD_LALT"},                        // 0x038
    {57, 40, "Space", 0x2C, "IDS_KEYBOARD_SPACE"},                      // 0x039
    {58, 78, "Caps Lock", 0x39, "IDS_KEYBOARD_CAPS"},                   // 0x03A
    {59, 52, "F1", 0x3A, "IDS_KEYBOARD_F1"},                            // 0x03B
    {60, 53, "F2", 0x3B, "IDS_KEYBOARD_F2"},                            // 0x03C
    {61, 54, "F3", 0x3C, "IDS_KEYBOARD_F3"},                            // 0x03D
    {62, 55, "F4", 0x3D, "IDS_KEYBOARD_F4"},                            // 0x03E
    {63, 56, "F5", 0x3E, "IDS_KEYBOARD_F5"},                            // 0x03F
    {64, 57, "F6", 0x3F, "IDS_KEYBOARD_F6"},                            // 0x040
    {65, 58, "F7", 0x40, "IDS_KEYBOARD_F7"},                            // 0x041
    {66, 59, "F8", 0x41, "IDS_KEYBOARD_F8"},                            // 0x042
    {67, 60, "F9", 0x42, "IDS_KEYBOARD_F9"},                            // 0x043
    {68, 61, "F10", 0x43, "IDS_KEYBOARD_F10"},                          // 0x044
    {69, 65, "Pause", 0x48, "IDS_KEYBOARD_PAUSE"},                      // 0x045
    {70, 77, "Scroll Lock", 0x47, "IDS_KEYBOARD_SCROLL"},               // 0x046
    {71, 91, "Num 7", 0x5F, "IDS_KEYBOARD_S_7"},                        // 0x047
    {72, 92, "Num 8", 0x60, "IDS_KEYBOARD_S_8"},                        // 0x048
    {73, 93, "Num 9", 0x61, "IDS_KEYBOARD_S_9"},                        // 0x049
    {74, 82, "Num -", 0x56, "IDS_KEYBOARD_S_MINUS"},                    // 0x04A
    {75, 88, "Num 4", 0x5C, "IDS_KEYBOARD_S_4"},                        // 0x04B
    {76, 89, "Num 5", 0x5D, "IDS_KEYBOARD_S_5"},                        // 0x04C
    {77, 90, "Num 6", 0x5E, "IDS_KEYBOARD_S_6"},                        // 0x04D
    {78, 83, "Num +", 0x57, "IDS_KEYBOARD_S_PLUS"},                     // 0x04E
    {79, 85, "Num 1", 0x59, "IDS_KEYBOARD_S_1"},                        // 0x04F
    {80, 86, "Num 2", 0x5A, "IDS_KEYBOARD_S_2"},                        // 0x050
    {81, 87, "Num 3", 0x5B, "IDS_KEYBOARD_S_3"},                        // 0x051
    {82, 94, "Num 0", 0x62, "IDS_KEYBOARD_S_0"},                        // 0x052
    {83, 95, "Num .", 0x63, "IDS_KEYBOARD_S_DEL"},                      // 0x053
    {84, 0x8000, "Sys Req", 0x00, "IDS_KEYBOARD_SYSREQ"},               // 0x054
    {86, 96, "K45", 0x64, "IDS_KEYBOARD_K45"},                          // 0x056
    {87, 62, "F11", 0x44, "IDS_KEYBOARD_F11"},                          // 0x057
    {88, 63, "F12", 0x45, "IDS_KEYBOARD_F12"},                          // 0x058
    {100, 0x8000, "F13", 0x00, ""},                                     // 0x064
    {112, 0x8000, "ROMA (133)", 0x88, "IDS_KEYBOARD_ROMA"},             // 0x070
    {113, 0x8000, "KL", 0x91, "IDS_KEYBOARD_KL"},                       // 0x071
    {114, 0x8000, "KR", 0x90, "IDS_KEYBOARD_KR"},                       // 0x072
    {115, 0x8000, "K56", 0x87, "IDS_KEYBOARD_K56"},                     // 0x073
    {121, 0x8000, "CHG (132)", 0x8A, "IDS_KEYBOARD_CHG"},               // 0x079
    {123, 0x8000, "N-CHG (131)", 0x8B, "IDS_KEYBOARD_N_CHG"},           // 0x07B
    {125, 0x8000, "K14", 0x89, "IDS_KEYBOARD_K14"},                     // 0x07D
    {126, 0x8000, "K107", 0x85, "IDS_KEYBOARD_K107"},                   // 0x07E
    {144, 0x8000, "Prev Track", 0xD0, "MEDIA_PREV_TRACK_4"},            // 0x110
    {153, 0x8000, "Next Track", 0xD1, "MEDIA_Next_TRACK_5"},            // 0x119
    {156, 84, "Num Enter", 0x58, "IDS_KEYBOARD_S_ENTER"},               // 0x11C
    {157, 102, "Right Ctrl", 0xE4, "IDS_KEYBOARD_RCTRL"},               // 0x11D
    {160, 0x8000, "Mute", 0xCD, "MEDIA_MUTE_8"},                        // 0x120
    {161, 0x8000, "Calc", 0xC4, "MEDIA_CALC_17"},                       // 0x121
    {162, 0x8000, "Play/Pause", 0xCE, "MEDIA_PALY_PAUSE_2"},            // 0x122
    {164, 0x8000, "Stop Play", 0xCF, "MEDIA_STOP_PALY_3"},              // 0x124
    {174, 0x8000, "V-", 0xC1, "MEDIA_V_LOW_6"},                         // 0x12E
    {176, 0x8000, "V+", 0xC0, "MEDIA_V_ADD_7"},                         // 0x130
    {178, 0x8000, "WWW Home", 0xC7, "MEDIA_WWW_HOME_9"},                // 0x132
    {181, 80, "Num /", 0x54, "IDS_KEYBOARD_S_VIR"},                     // 0x135
    {182, 103, "Right Shift", 0xE5, "IDS_KEYBOARD_RSHIFT"},             // 0x136
    {183, 64, "Print Screen", 0x46, "IDS_KEYBOARD_PRINT"},              // 0x137
    {184, 104, "Right Alt", 0xE6, "IDS_KEYBOARD_RALT"},                 // 0x138
    {197, 79, "Num Lock", 0x53, "IDS_KEYBOARD_NUM"},                    // 0x145
    {198, 66, "Break", 0x48, "IDS_KEYBOARD_BREAK"},                     // 0x146
    {199, 69, "Home", 0x4A, "IDS_KEYBOARD_HOME"},                       // 0x147
    {200, 73, "↑", 0x52, "IDS_KEYBOARD_UP"},                            // 0x148
    {201, 71, "Page Up", 0x4B, "IDS_KEYBOARD_PAGE_UP"},                 // 0x149
    {203, 75, "←", 0x50, "IDS_KEYBOARD_LEFT"},                          // 0x14B
    {205, 76, "→", 0x4F, "IDS_KEYBOARD_RIGHT"},                         // 0x14D
    {207, 70, "End", 0x4D, "IDS_KEYBOARD_END"},                         // 0x14F
    {208, 74, "↓", 0x51, "IDS_KEYBOARD_DOWN"},                          // 0x150
    {209, 72, "Page Down", 0x4E, "IDS_KEYBOARD_PAGE_DOWN"},             // 0x151
    {210, 67, "Insert", 0x49, "IDS_KEYBOARD_INSERT"},                   // 0x152
    {211, 68, "Delete", 0x4C, "IDS_KEYBOARD_DELETE"},                   // 0x153
    {219, 101, "Win", 0xE3, "IDS_KEYBOARD_LWIN"},                       // 0x15B
    {220, 105, "Right Win", 0xE7, "IDS_KEYBOARD_RWIN"},                 // 0x15C
    {221, 97, "App", 0x65, "IDS_KEYBOARD_APP"},                         // 0x15D
    {222, 0x8000, "Power", 0x81, "IDS_KEYBOARD_POWER"},                 // 0x15E
    {223, 0x8000, "Sleep", 0x82, "IDS_KEYBOARD_SLEEP"},                 // 0x15F
    {225, 109, "Roll Up", 0xF4, "IDS_KEYBOARD_ROLL_UP"},                // 0x161
    {226, 110, "Roll Down", 0xF5, "IDS_KEYBOARD_ROLL_DOWN"},            // 0x162
    {227, 0x8000, "Wake", 0x83, "IDS_KEYBOARD_WAKE"},                   // 0x163
    {229, 0x8000, "WWW Search", 0xC6, "MEDIA_WWW_SEARCH_15"},           // 0x165
    {230, 0x8000, "WWW Favorite", 0xCC, "MEDIA_WWW_FAVORITE_14"},       // 0x166
    {231, 0x8000, "WWW Refresh", 0xCB, "MEDIA_WWW_REFRESH_10"},         // 0x167
    {232, 0x8000, "WWW Stop", 0xCA, "MEDIA_WWW_STOP_11"},               // 0x168
    {233, 0x8000, "WWW Forward", 0xC9, "MEDIA_WWW_FORWARD_13"},         // 0x169
    {234, 0x8000, "WWW Back", 0xC8, "MEDIA_WWW_BACK_12"},               // 0x16A
    {235, 0x8000, "My PC", 0xC5, "MEDIA_MY_PC_16"},                     // 0x16B
    {236, 0x8000, "Mail", 0xC3, "MEDIA_MAIL_18"},                       // 0x16C
    {237, 0x8000, "Media Player", 0xC2, "MEDIA_PALYER_1"},              // 0x16D
    {238, 0x8000, "Pan Left", 0x00, "IDS_KEYBOARD_MOU_PANLEFT"},        // 0x16E
    {239, 0x8000, "Pan Right", 0x00, "IDS_KEYBOARD_MOU_PANRIGHT"},      // 0x16F
    {240, 0x8000, "Double Click", 0x00, "IDS_KEYBOARD_MOU_DBCLICK"},    // 0x170
    {241, 106, "Left Button", 0xF1, "IDS_KEYBOARD_MOU_LEFT"},           // 0x171
    {242, 107, "Right Button", 0xF2, "IDS_KEYBOARD_MOU_RIGHT"},         // 0x172
    {243, 108, "Middle Button", 0xF3, "IDS_KEYBOARD_MOU_MIDDLE"},       // 0x173
    {244, 0x8000, "Zoom-", 0xD2, "IDS_KEYBOARD_FUNC_ZOOMOUT"},          // 0x174
    {245, 0x8000, "Zoom+", 0xD3, "IDS_KEYBOARD_FUNC_ZOOMIN"},           // 0x175
    {246, 0x8000, "Copy", 0x00, "IDS_KEYBOARD_FUNC_COPY"},              // 0x176
    {247, 0x8000, "Cut", 0x00, "IDS_KEYBOARD_FUNC_CUT"},                // 0x177
    {248, 0x8000, "Paste", 0x00, "IDS_KEYBOARD_FUNC_PASTE"},            // 0x178
    {249, 0x8000, "Minimize", 0x00, "IDS_KEYBOARD_FUNC_MINI"},          // 0x179
    {250, 0x8000, "Maximize", 0x00, "IDS_KEYBOARD_FUNC_MAXI"},          // 0x17A
    {251, 0x8000, "Word", 0xD4, "IDS_KEYBOARD_FUNC_WORD"},              // 0x17B
    {252, 0x8000, "Excel", 0xD5, "IDS_KEYBOARD_FUNC_EXCEL"},            // 0x17C
    {253, 0x8000, "PowerPoint", 0x00, "IDS_KEYBOARD_FUNC_POWERPOINT"},  // 0x17D
    {254, 0x8000, "Calendar", 0x00, "IDS_KEYBOARD_FUNC_CALENDAR"},      // 0x17E
};

// Builds the full 256-row table at compile time from the sparse list: every row starts empty and
// each entry then replaces its own row, so rows 0, 85, 89..99 and the others with no entry keep
// listIndex kEmptyRow.
constexpr std::array<KeyCodeRow, kKeyCodeTableRows> buildTable() {
    // Value-initializing the array runs KeyCodeRow's default member initializers, which give each
    // row listIndex kEmptyRow, usage 0 and empty names; empty() tests that listIndex.
    std::array<KeyCodeRow, kKeyCodeTableRows> table{};
    for (const RowEntry& entry : kRows) {
        // For example the entry for the up arrow fills table[200], which keyCodeRowOf reaches from
        // code 0x148 because 0x148 - 128 = 200.
        table[static_cast<std::size_t>(entry.row)] =
            KeyCodeRow{entry.listIndex, entry.plainName, entry.usage, entry.languageKey};
    }
    return table;
}

// Being constexpr, the table is complete before any code runs, so the lookups below can be called
// at any time, even from other static initializers, without depending on initialization order.
constexpr std::array<KeyCodeRow, kKeyCodeTableRows> kTable = buildTable();
// The shared empty row handed out for codes outside the table; because it has static storage, the
// returned reference stays valid, and its listIndex kEmptyRow makes empty() true.
constexpr KeyCodeRow kNoRow{};

}  // namespace

// Exposes the whole table by reference for searches that walk the rows in index order, such as
// keyCodeOfUsage, which therefore finds the first matching row.
const std::array<KeyCodeRow, kKeyCodeTableRows>& keyCodeTable() {
    return kTable;
}

// Converts the code to its key index with keyIndexOf and checks it against the table size before
// indexing. The up arrow 0x148 gives index 200 and its row; kNoKey gives row 0, which has no entry
// and so is empty.
const KeyCodeRow& keyCodeRowOf(KeyCode code) {
    // keyIndexOf can return values past 255, for example 256..273 for the G keys 0x200..0x211, so
    // those codes get kNoRow from the check below.
    const int index = keyIndexOf(code);
    if (index < 0 || index >= kKeyCodeTableRows) {
        return kNoRow;
    }
    // Plain Right Shift 0x036 and extended 0x136 reach rows 54 and 182, whose list index, usage,
    // names and language key are the same, so callers that read only these fields see one key.
    return kTable[static_cast<std::size_t>(index)];
}

// Finds the key code offered at a list position by scanning rows from 0 upward and turning the
// first match into a code with keyCodeOfIndex. List index 84 matches row 156, which becomes 156 +
// 128 = 0x11C (Num Enter); list index 103 stops at row 54 and returns 0x036, so 0x136 is never
// returned.
KeyCode keyCodeOfListIndex(int listIndex) {
    // Rejecting 111 and above also keeps kNotInKeyList and kEmptyRow from being searched for, so
    // keys outside the list are never returned.
    if (listIndex < 0 || listIndex >= kAssignableKeyCount) {
        return kNoKey;
    }
    for (int row = 0; row < kKeyCodeTableRows; ++row) {
        // The uint16 field is promoted to int for the comparison, so 0x8000 and 0xFFFF stay large
        // and never equal an index below 111.
        if (kTable[static_cast<std::size_t>(row)].listIndex == listIndex) {
            return keyCodeOfIndex(row);
        }
    }
    return kNoKey;
}

// Returns the row's field as stored: Num Enter 0x11C gives 84, Sys Req 0x054 gives 0x8000, and a G
// key or any code with an empty row gives kEmptyRow. To test for a list key, compare with
// kAssignableKeyCount or use inKeyList().
std::uint16_t listIndexOf(KeyCode code) {
    return keyCodeRowOf(code).listIndex;
}

}  // namespace quillmar
