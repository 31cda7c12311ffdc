/*
 * Maps the window's key control ids to keyboard keys and to skin and display names. A fixed table
 * of main keys, a list of G-key ids, a range of D-key ids and one Fn id are kept apart.
 * keyButtonName tries them in that order. All lookups are linear scans over function-local static
 * tables, each built once on its first call.
 */
#include "window/key_map.h"

#include "keys/assignment_text.h"
#include "keys/key_names.h"

namespace quillmar {

// Pos, control id, key code, matrix position; in the order of the key marks.
const std::array<KeyButtonEntry, kMainKeyCount>& mainKeyTable() {
    // The first field of each entry runs 0..104, one entry per row in key-mark order. findMainKey
    // returns pointers into this array, which live as long as the program.
    static const std::array<KeyButtonEntry, kMainKeyCount> table{{
        {0, 1058, 0x01E, 64},   {1, 1075, 0x030, 90},   {2, 1073, 0x02E, 88},
        {3, 1060, 0x020, 66},   {4, 1046, 0x012, 45},   {5, 1061, 0x021, 67},
        {6, 1062, 0x022, 68},   {7, 1063, 0x023, 69},   {8, 1051, 0x017, 50},
        {9, 1064, 0x024, 70},   {10, 1065, 0x025, 71},  {11, 1066, 0x026, 72},
        {12, 1077, 0x032, 92},  {13, 1076, 0x031, 91},  {14, 1052, 0x018, 51},
        {15, 1053, 0x019, 52},  {16, 1044, 0x010, 43},  {17, 1047, 0x013, 46},
        {18, 1059, 0x01F, 65},  {19, 1048, 0x014, 47},  {20, 1050, 0x016, 49},
        {21, 1074, 0x02F, 89},  {22, 1045, 0x011, 44},  {23, 1072, 0x02D, 87},
        {24, 1049, 0x015, 48},  {25, 1071, 0x02C, 86},  {26, 1030, 0x002, 22},
        {27, 1031, 0x003, 23},  {28, 1032, 0x004, 24},  {29, 1033, 0x005, 25},
        {30, 1034, 0x006, 26},  {31, 1035, 0x007, 27},  {32, 1036, 0x008, 28},
        {33, 1037, 0x009, 29},  {34, 1038, 0x00A, 30},  {35, 1039, 0x00B, 31},
        {36, 1070, 0x01C, 76},  {37, 1022, 0x001, 0},   {38, 1043, 0x00E, 34},
        {39, 1056, 0x00F, 42},  {40, 1090, 0x039, 108}, {41, 1040, 0x00C, 32},
        {42, 1041, 0x00D, 33},  {43, 1054, 0x01A, 53},  {44, 1055, 0x01B, 54},
        {45, 1042, 0x02B, 55},  {46, 1067, 0x027, 73},  {47, 1068, 0x028, 74},
        {48, 1029, 0x029, 21},  {49, 1078, 0x033, 93},  {50, 1079, 0x034, 94},
        {51, 1080, 0x035, 95},  {52, 1010, 0x03B, 1},   {53, 1011, 0x03C, 2},
        {54, 1012, 0x03D, 3},   {55, 1013, 0x03E, 4},   {56, 1014, 0x03F, 5},
        {57, 1015, 0x040, 6},   {58, 1023, 0x041, 7},   {59, 1024, 0x042, 8},
        {60, 1025, 0x043, 9},   {61, 1026, 0x044, 10},  {62, 1027, 0x057, 11},
        {63, 1028, 0x058, 12},  {64, 1091, 0x137, 14},  {65, 1093, 0x045, 16},
        {66, 1094, 0x152, 35},  {67, 1097, 0x153, 56},  {68, 1095, 0x147, 36},
        {69, 1098, 0x14F, 57},  {70, 1096, 0x149, 37},  {71, 1099, 0x151, 58},
        {72, 1103, 0x148, 99},  {73, 1101, 0x150, 120}, {74, 1100, 0x14B, 119},
        {75, 1102, 0x14D, 121}, {76, 1092, 0x046, 15},  {77, 1069, 0x03A, 63},
        {78, 1088, 0x15D, 111}, {79, 1083, 0x01D, 105}, {80, 1089, 0x11D, 113},
        {81, 1082, 0x02A, 84},  {82, 1081, 0x036, 97},  {83, 1085, 0x038, 107},
        {84, 1086, 0x138, 109}, {85, 1084, 0x15B, 106}, {86, 1087, 0x15C, 112},
        {87, 1115, 0x04F, 101}, {88, 1116, 0x050, 102}, {89, 1117, 0x051, 103},
        {90, 1112, 0x04B, 80},  {91, 1113, 0x04C, 81},  {92, 1114, 0x04D, 82},
        {93, 1108, 0x047, 59},  {94, 1109, 0x048, 60},  {95, 1110, 0x049, 61},
        {96, 1120, 0x052, 123}, {97, 1104, 0x145, 38},  {98, 1118, 0x11C, 104},
        {99, 1119, 0x053, 124}, {100, 1105, 0x135, 39}, {101, 1106, 0x037, 40},
        {102, 1107, 0x04A, 41}, {103, 1111, 0x04E, 62}, {104, 1199, 0x056, 85},
    }};
    return table;
}

const std::array<int, kGKeyButtonCount>& gKeyIds() {
    // A G key's number is its position here plus one: 1000 is G1, 1004 is G5, 1140 is G6 and 1143
    // is G9.
    static const std::array<int, kGKeyButtonCount> ids{1000, 1001, 1002, 1003, 1004,
                                                       1140, 1141, 1142, 1143};
    return ids;
}

std::string keySkinKey(KeyCode code) {
    // Eight bytes hold "KEY_", three hex digits and the terminating NUL. Masking the index to
    // 0xFFF keeps it to at most three digits, so nothing is cut off. An index of 30 gives
    // "KEY_01E".
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "KEY_%03X",
                  static_cast<unsigned>(keyIndexOf(code)) & 0xFFFu);
    return buffer;
}

std::string gKeySkinKey(int n) {
    // For n = 3 this gives "FUNC_G3".
    return "FUNC_G" + std::to_string(n);
}

const KeyButtonEntry* findMainKey(int controlId) {
    // The scan returns the first entry with this control id, or nullptr when the id is not a main
    // key.
    for (const KeyButtonEntry& entry : mainKeyTable()) {
        if (entry.controlId == controlId) {
            return &entry;
        }
    }
    return nullptr;
}

int gKeyNumberOf(int controlId) {
    const auto& ids = gKeyIds();
    // Returns a 1-based number, so 0 can mean "not a G key" to keyButtonName.
    for (std::size_t n = 0; n < ids.size(); ++n) {
        if (ids[n] == controlId) {
            return static_cast<int>(n) + 1;
        }
    }
    return 0;
}

bool isDKey(int controlId) {
    // The range is half-open: it covers kFirstDKeyId up to kFirstDKeyId + kDKeyCount - 1.
    return controlId >= kFirstDKeyId && controlId < kFirstDKeyId + kDKeyCount;
}

std::string keyButtonName(int controlId) {
    // G keys are checked before the main table, so an id found in both would be named as a G key.
    // An id matching none of the groups gives an empty string.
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
        // The first D id gives "D1", the next "D2".
        return "D" + std::to_string(controlId - kFirstDKeyId + 1);
    }
    return {};
}

}  // namespace quillmar
