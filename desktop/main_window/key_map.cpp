// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/main_window/key_map.h"

#include "keys/assignment_text.h"
#include "keys/key_names.h"
#include "lighting/key_colour_keys.h"

namespace quillmar {

namespace {

// The key buttons of the keyboard map in the order of their key marks (the "Pos" of each entry):
// control id and key code. Their matrix positions come from the key colour table of the lighting
// core (lighting/key_colour_keys.h), the one table of positions.
struct KeyButtonRow {
    // Equals the row's index in the table and is the record slot of the key's mark flag.
    int pos;
    int controlId;
    KeyCode code;
};

// Rows are in pos order, so row i has pos i. Each code is passed to keyIndexOf and keyName
// wherever the table is used.
constexpr KeyButtonRow kKeyButtonRows[kMainKeyCount] = {
    {0, 1058, 0x01E},   {1, 1075, 0x030},   {2, 1073, 0x02E},   {3, 1060, 0x020},
    {4, 1046, 0x012},   {5, 1061, 0x021},   {6, 1062, 0x022},   {7, 1063, 0x023},
    {8, 1051, 0x017},   {9, 1064, 0x024},   {10, 1065, 0x025},  {11, 1066, 0x026},
    {12, 1077, 0x032},  {13, 1076, 0x031},  {14, 1052, 0x018},  {15, 1053, 0x019},
    {16, 1044, 0x010},  {17, 1047, 0x013},  {18, 1059, 0x01F},  {19, 1048, 0x014},
    {20, 1050, 0x016},  {21, 1074, 0x02F},  {22, 1045, 0x011},  {23, 1072, 0x02D},
    {24, 1049, 0x015},  {25, 1071, 0x02C},  {26, 1030, 0x002},  {27, 1031, 0x003},
    {28, 1032, 0x004},  {29, 1033, 0x005},  {30, 1034, 0x006},  {31, 1035, 0x007},
    {32, 1036, 0x008},  {33, 1037, 0x009},  {34, 1038, 0x00A},  {35, 1039, 0x00B},
    {36, 1070, 0x01C},  {37, 1022, 0x001},  {38, 1043, 0x00E},  {39, 1056, 0x00F},
    {40, 1090, 0x039},  {41, 1040, 0x00C},  {42, 1041, 0x00D},  {43, 1054, 0x01A},
    {44, 1055, 0x01B},  {45, 1042, 0x02B},  {46, 1067, 0x027},  {47, 1068, 0x028},
    {48, 1029, 0x029},  {49, 1078, 0x033},  {50, 1079, 0x034},  {51, 1080, 0x035},
    {52, 1010, 0x03B},  {53, 1011, 0x03C},  {54, 1012, 0x03D},  {55, 1013, 0x03E},
    {56, 1014, 0x03F},  {57, 1015, 0x040},  {58, 1023, 0x041},  {59, 1024, 0x042},
    {60, 1025, 0x043},  {61, 1026, 0x044},  {62, 1027, 0x057},  {63, 1028, 0x058},
    {64, 1091, 0x137},  {65, 1093, 0x045},  {66, 1094, 0x152},  {67, 1097, 0x153},
    {68, 1095, 0x147},  {69, 1098, 0x14F},  {70, 1096, 0x149},  {71, 1099, 0x151},
    {72, 1103, 0x148},  {73, 1101, 0x150},  {74, 1100, 0x14B},  {75, 1102, 0x14D},
    {76, 1092, 0x046},  {77, 1069, 0x03A},  {78, 1088, 0x15D},  {79, 1083, 0x01D},
    {80, 1089, 0x11D},  {81, 1082, 0x02A},  {82, 1081, 0x036},  {83, 1085, 0x038},
    {84, 1086, 0x138},  {85, 1084, 0x15B},  {86, 1087, 0x15C},  {87, 1115, 0x04F},
    {88, 1116, 0x050},  {89, 1117, 0x051},  {90, 1112, 0x04B},  {91, 1113, 0x04C},
    {92, 1114, 0x04D},  {93, 1108, 0x047},  {94, 1109, 0x048},  {95, 1110, 0x049},
    {96, 1120, 0x052},  {97, 1104, 0x145},  {98, 1118, 0x11C},  {99, 1119, 0x053},
    {100, 1105, 0x135}, {101, 1106, 0x037}, {102, 1107, 0x04A}, {103, 1111, 0x04E},
    {104, 1199, 0x056},
};

}  // namespace

const std::array<KeyButtonEntry, kMainKeyCount>& mainKeyTable() {
    // Built once, on the first call, from the rows plus each button's matrix position from the
    // lighting table. A button without a position would get 0.
    static const std::array<KeyButtonEntry, kMainKeyCount> table = [] {
        std::array<KeyButtonEntry, kMainKeyCount> entries{};
        for (std::size_t i = 0; i < kMainKeyCount; ++i) {
            const KeyButtonRow& row = kKeyButtonRows[i];
            // Every key button has a position there (checked by the key map's tests).
            entries[i] = {row.pos, row.controlId, row.code,
                          keyMatrixPosition(row.controlId).value_or(0)};
        }
        return entries;
    }();
    return table;
}

const std::array<int, kGKeyButtonCount>& gKeyIds() {
    // G1..G5 are 1000..1004 and G6..G9 are 1140..1143. Index n - 1 holds G key n, which
    // gKeyNumberOf relies on.
    static const std::array<int, kGKeyButtonCount> ids{1000, 1001, 1002, 1003, 1004,
                                                       1140, 1141, 1142, 1143};
    return ids;
}

std::string keySkinKey(KeyCode code) {
    char buffer[8];
    // Eight bytes hold "KEY_", three hex digits and the terminator. The mask keeps the index to
    // three digits, so an index of 30 gives "KEY_01E".
    std::snprintf(buffer, sizeof buffer, "KEY_%03X",
                  static_cast<unsigned>(keyIndexOf(code)) & 0xFFFu);
    return buffer;
}

std::string gKeySkinKey(int n) {
    // G key 7 gives "FUNC_G7".
    return "FUNC_G" + std::to_string(n);
}

const KeyButtonEntry* findMainKey(int controlId) {
    // Linear search over the 105 entries. The pointer points into the static table, so it stays
    // valid for the rest of the program. The result is null for ids outside the table, such as Fn.
    for (const KeyButtonEntry& entry : mainKeyTable()) {
        if (entry.controlId == controlId) {
            return &entry;
        }
    }
    return nullptr;
}

int gKeyNumberOf(int controlId) {
    const auto& ids = gKeyIds();
    for (std::size_t n = 0; n < ids.size(); ++n) {
        if (ids[n] == controlId) {
            // Position plus one: 1000 gives 1 and 1140 gives 6.
            return static_cast<int>(n) + 1;
        }
    }
    return 0;
}

bool isDKey(int controlId) {
    // Half-open range: 1016..1021 are D keys, and 1022 is not.
    return controlId >= kFirstDKeyId && controlId < kFirstDKeyId + kDKeyCount;
}

std::string keyButtonName(int controlId) {
    // A G key gives its G label; for example, 1001 gives gKeyLabel(2).
    if (const int n = gKeyNumberOf(controlId); n != 0) {
        return gKeyLabel(n);
    }
    if (const KeyButtonEntry* entry = findMainKey(controlId); entry != nullptr) {
        return keyName(entry->code);
    }
    if (controlId == kFnKeyId) {
        return "Fn";
    }
    if (isDKey(controlId)) {
        // 1018 gives "D3".
        return "D" + std::to_string(controlId - kFirstDKeyId + 1);
    }
    // Empty for any other id, such as the hidden button 1057, which is in no key table.
    return {};
}

}  // namespace quillmar
