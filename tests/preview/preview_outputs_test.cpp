// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The preview's exact frames, worked out by hand from the effects' rules, one case per row.
// Colour red and multicolour off unless a case says otherwise; each case starts from a new
// engine, restarts it and ticks the effect `ticks` times.
//
// Values used below (rainbow entry 32s + k; U and D are the rising and falling ramps):
//   U: 0:1 1:3 2:5 3:7 4:10 6:18 9:32 12:50 13:57 14:65 15:73 21:129 23:152 24:164 26:188
//      27:200 29:227
//   D: 1:234 2:220 3:206 4:194 5:182 11:114 14:85 16:69 23:24 25:16 27:8 28:6 29:4 30:2
//   R(0..31) = (255,U,0), R(32..63) = (D,255,0), R(64..95) = (0,255,U),
//   R(96..127) = (0,D,255), R(128..159) = (U,0,255), R(160..191) = (255,0,D)
//   Curve A: 0:22 3:30 4:33 7:42 14:69 16:77 44:234, A(48+j) = A(47-j): A(49) = 248, A(92) = A(3) =
//   30 Curve B: 5:33 9:94 14:206 16:255 17:248 19:234 32:152 33:146 77:2, 80..128: 0 Curve C: 2:4,
//   C(64) = C(63) = 255
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "lighting/preview_engine.h"
#include "tests/preview/preview_test_support.h"

namespace quillmar {
namespace {

using namespace preview_test;

struct OutputCase {
    std::string name;
    int effect;
    int ticks;
    ExpectedFrame expected;
    // Whole frame: every position not in `expected` must have no colour. Otherwise only the
    // listed positions are checked, and the positions that hold no preview key.
    bool whole = true;
    bool multicolour = false;
    std::uint8_t direction = 255;
    RgbColour colour = kRed;
    bool clearAll = false;
    std::vector<std::uint32_t> randoms = {};
};

void PrintTo(const OutputCase& c, std::ostream* out) {
    *out << c.name;
}

// Grid columns and rows used below, from the column grid.
const std::initializer_list<int> kColumn0 = {pos::LeftShift, pos::LeftCtrl};
const std::initializer_list<int> kColumn1 = {pos::Grave, pos::Tab, pos::CapsLock, pos::K45,
                                             pos::LeftWin};
const std::initializer_list<int> kColumn2 = {pos::Esc, pos::Key1, pos::Q,
                                             pos::A,   pos::Z,    pos::LeftAlt};
const std::initializer_list<int> kColumn7 = {pos::Key6, pos::Y, pos::H, pos::N};
const std::initializer_list<int> kColumn22 = {pos::PadMinus, pos::PadPlus, pos::PadEnter};
// Grid rows 0..5.
ExpectedFrame gridRows(const std::vector<RgbColour>& colours) {
    ExpectedFrame frame;
    const auto row = [&frame](std::initializer_list<int> ranges, RgbColour colour) {
        for (auto it = ranges.begin(); it != ranges.end(); it += 2) {
            for (int p = *it; p <= *(it + 1); ++p) {
                frame[p] = colour;
            }
        }
    };
    row({0, 12, 14, 16}, colours[0]);
    row({21, 41}, colours[1]);
    row({42, 61}, colours[2]);
    row({62, 74, 76, 76, 80, 82}, colours[3]);
    row({84, 95, 97, 97, 99, 99, 101, 104}, colours[4]);
    row({105, 111, 113, 113, 119, 121, 123, 124}, colours[5]);
    return frame;
}

// Effect 6 with multicolour: diagonal row r shows R(134 - 11 r).
ExpectedFrame diagonalRainbow() {
    ExpectedFrame frame;
    frame = with(frame, {51}, {18, 0, 255});                                          // R(134): O
    frame = with(frame, {30, 50, 71, 72, 52, 31}, {0, 8, 255});                       // R(123)
    frame = with(frame, {8, 29, 49, 70, 92, 93, 94, 73, 53, 32}, {0, 69, 255});       // R(112)
    frame = with(frame, {7, 28, 48, 69, 91, 109, 95, 74, 54, 33, 9}, {0, 182, 255});  // R(101)
    frame = with(frame, {6, 27, 47, 68, 90, 110, 97, 76, 55, 34, 10, 11}, {0, 255, 188});  // R(90)
    frame = with(frame, {5, 26, 46, 67, 89, 108, 111, 113, 56, 35, 12}, {0, 255, 73});     // R(79)
    frame = with(frame, {4, 25, 45, 66, 88, 119, 99, 57, 36, 14}, {0, 255, 10});           // R(68)
    frame = with(frame, {3, 24, 44, 65, 87, 120, 121, 58, 37, 16, 15}, {16, 255, 0});      // R(57)
    frame = with(frame, {2, 23, 43, 64, 86, 107, 101, 80, 59, 38, 85}, {85, 255, 0});      // R(46)
    frame = with(frame, {1, 22, 42, 63, 84, 106, 123, 102, 81, 60, 39}, {206, 255, 0});    // R(35)
    frame = with(frame, {0, 21, 105, 124, 103, 82, 61, 40}, {255, 164, 0});                // R(24)
    frame = with(frame, {104, 62, 41}, {255, 57, 0});                                      // R(13)
    return frame;
}

// Reactive effects: every key of the spiral list is painted, dark keys black.
ExpectedFrame darkBut(ExpectedFrame lit) {
    ExpectedFrame frame = everyKey(kBlack);
    for (const auto& [position, colour] : lit) {
        frame[position] = colour;
    }
    return frame;
}

ExpectedFrame at(std::initializer_list<int> positions, RgbColour colour) {
    return with({}, positions, colour);
}

ExpectedFrame both(ExpectedFrame a, const ExpectedFrame& b) {
    a.insert(b.begin(), b.end());
    return a;
}

std::vector<OutputCase> outputCases() {
    std::vector<OutputCase> cases = {
        // Effect 4: phase 0 + 2 = 2, R(2) = (255, U(2), 0); backwards (0 - 2) mod 192 = 190,
        // R(190) = (255, 0, D(30)).
        {.name = "Effect4ForwardsFirstTick",
         .effect = 4,
         .ticks = 1,
         .expected = everyKey({255, 5, 0})},
        {.name = "Effect4BackwardsFirstTick",
         .effect = 4,
         .ticks = 1,
         .expected = everyKey({255, 0, 2}),
         .direction = 0},
        // Third tick: R(6) = (255, U(6), 0). Multicolour is not looked at.
        {.name = "Effect4ThirdTick",
         .effect = 4,
         .ticks = 3,
         .expected = everyKey({255, 18, 0}),
         .multicolour = true},

        // Effect 1 multicolour: phase 9, column c shows R(9 + 9c): column 0 R(9), column 2
        // R(27) = (255, U(27), 0), column 22 R(207 mod 192 = 15).
        {.name = "Effect1MulticolourFirstTick",
         .effect = 1,
         .ticks = 1,
         .expected = both(both(at(kColumn2, {255, 200, 0}), at(kColumn0, {255, 32, 0})),
                          at(kColumn22, {255, 73, 0})),
         .whole = false,
         .multicolour = true},
        // Backwards: phase (0 - 9) mod 192 = 183: column 0 R(183) = (255, 0, D(23)); column 2
        // R(201 mod 192 = 9).
        {.name = "Effect1MulticolourBackwards",
         .effect = 1,
         .ticks = 1,
         .expected = both(at(kColumn0, {255, 0, 24}), at(kColumn2, {255, 32, 0})),
         .whole = false,
         .multicolour = true,
         .direction = 0},
        // One colour: phase 7, column c shows red x A(7 + 7c): column 0 A(7), column 1 A(14) = 69.
        {.name = "Effect1OneColourFirstTick",
         .effect = 1,
         .ticks = 1,
         .expected = both(at(kColumn0, {42, 0, 0}), at(kColumn1, {69, 0, 0})),
         .whole = false},
        // After 96 ticks the phase is 7 x 96 mod 96 = 0: column 0 A(0) = 22, column 1 A(7),
        // column 7 A(49) = 248.
        {.name = "Effect1OneColourAtPhase0",
         .effect = 1,
         .ticks = 96,
         .expected = both(both(at(kColumn0, {22, 0, 0}), at(kColumn1, {42, 0, 0})),
                          at(kColumn7, {248, 0, 0})),
         .whole = false},

        // Effect 2 multicolour: phase 4, column c R(4 + 5c): column 0 R(4), column 2 R(14).
        {.name = "Effect2MulticolourFirstTick",
         .effect = 2,
         .ticks = 1,
         .expected = both(at(kColumn0, {255, 10, 0}), at(kColumn2, {255, 65, 0})),
         .whole = false,
         .multicolour = true},
        // One colour: phase 4, positions 9, 14, 19, ... in curve B.
        {.name = "Effect2OneColourForwards",
         .effect = 2,
         .ticks = 1,
         .expected = both(both(at(kColumn0, {94, 0, 0}), at(kColumn1, {206, 0, 0})),
                          at(kColumn2, {234, 0, 0})),
         .whole = false},
        // Backwards: 4 - 5 = -1 becomes 127, then 127 - 5c: column 0 B(127) = 0, column 10
        // B(77) = 2, column 19 B(32) = 152, column 22 B(17) = 248.
        {.name = "Effect2OneColourBackwards",
         .effect = 2,
         .ticks = 1,
         .expected = both(both(at(kColumn0, {0, 0, 0}), at({pos::F7, pos::O}, {2, 0, 0})),
                          both(at({pos::NumLock}, {152, 0, 0}), at(kColumn22, {248, 0, 0}))),
         .whole = false,
         .direction = 0},
        // Seventh tick: phase 28, positions 33 + 5c: column 0 B(33) = 146, column 18 B(123),
        // column 19 B(128) = 0 (the curve's last entry), column 20 133 - 128 = 5: B(5) = 33.
        // Keypad 0 sits in columns 19 and 20 and shows column 20's colour.
        {.name = "Effect2OneColourReachesTheEndOfItsCurve",
         .effect = 2,
         .ticks = 7,
         .expected = both(at(kColumn0, {146, 0, 0}),
                          both(at({pos::Pause, pos::NumLock, pos::Pad7}, {0, 0, 0}),
                               at({pos::PadSlash, pos::Pad0}, {33, 0, 0}))),
         .whole = false},

        // Effect 3 multicolour: phase 4, spiral key i R(4 + 5i): Pause (i 0) R(4), keypad 5
        // (i 104) R(524 mod 192 = 140) = (U(12), 0, 255).
        {.name = "Effect3MulticolourFirstTick",
         .effect = 3,
         .ticks = 1,
         .expected = both(at({pos::Pause}, {255, 10, 0}), at({pos::Pad5}, {50, 0, 255})),
         .whole = false,
         .multicolour = true},
        // Backwards: phase 188, Pause R(188) = (255, 0, D(28)).
        {.name = "Effect3MulticolourBackwards",
         .effect = 3,
         .ticks = 1,
         .expected = at({pos::Pause}, {255, 0, 6}),
         .whole = false,
         .multicolour = true,
         .direction = 0},
        // One colour: phase 4, A(4 + 5i mod 96): Pause A(4), Esc (i 15) A(79) = A(16), keypad 5
        // A(524 mod 96 = 44).
        {.name = "Effect3OneColourFirstTick",
         .effect = 3,
         .ticks = 1,
         .expected = both(both(at({pos::Pause}, {33, 0, 0}), at({pos::Esc}, {77, 0, 0})),
                          at({pos::Pad5}, {234, 0, 0})),
         .whole = false},
        // Backwards: phase (0 - 4) mod 96 = 92, Pause A(92) = 30.
        {.name = "Effect3OneColourBackwards",
         .effect = 3,
         .ticks = 1,
         .expected = at({pos::Pause}, {30, 0, 0}),
         .whole = false,
         .direction = 0},

        // Effect 5: phase 2, level C(2) = 4: red x 4 / 255 = 4; (200,100,50) gives
        // (800/255, 400/255, 200/255) = (3,1,0).
        {.name = "Effect5OneColourFirstTick",
         .effect = 5,
         .ticks = 1,
         .expected = everyKey({4, 0, 0})},
        {.name = "Effect5ScalesEachChannel",
         .effect = 5,
         .ticks = 1,
         .expected = everyKey({3, 1, 0}),
         .colour = {200, 100, 50}},
        // 32 ticks: phase 64, level 255; column c shows R(7c): column 0 R(0), column 2 R(14),
        // column 22 R(154) = (U(26), 0, 255).
        {.name = "Effect5MulticolourAtFullLevel",
         .effect = 5,
         .ticks = 32,
         .expected = both(both(at(kColumn0, {255, 1, 0}), at(kColumn2, {255, 65, 0})),
                          at(kColumn22, {188, 0, 255})),
         .whole = false,
         .multicolour = true},

        // Effect 6: every key the colour itself; with multicolour a fixed colour per diagonal
        // row, the same on the first and the fifth tick.
        {.name = "Effect6OneColour",
         .effect = 6,
         .ticks = 1,
         .expected = everyKey({10, 20, 30}),
         .colour = {10, 20, 30}},
        {.name = "Effect6MulticolourFirstTick",
         .effect = 6,
         .ticks = 1,
         .expected = diagonalRainbow(),
         .multicolour = true},
        {.name = "Effect6MulticolourFifthTick",
         .effect = 6,
         .ticks = 5,
         .expected = diagonalRainbow(),
         .multicolour = true},

        // Clearing effects and codes without a preview: every frame cleared, nothing coloured.
        {.name = "Effect7Clears", .effect = 7, .ticks = 1, .expected = {}, .clearAll = true},
        {.name = "Effect8Clears", .effect = 8, .ticks = 1, .expected = {}, .clearAll = true},
        {.name = "Effect9Clears", .effect = 9, .ticks = 3, .expected = {}, .clearAll = true},
        {.name = "Effect17Clears", .effect = 17, .ticks = 1, .expected = {}, .clearAll = true},
        {.name = "Code0Clears", .effect = 0, .ticks = 1, .expected = {}, .clearAll = true},
        {.name = "Code19Clears", .effect = 19, .ticks = 1, .expected = {}, .clearAll = true},
        {.name = "Code255Clears", .effect = 255, .ticks = 1, .expected = {}, .clearAll = true},
        // Effect 20 leaves the per-key colours alone.
        {.name = "Effect20LeavesEveryKey", .effect = 20, .ticks = 2, .expected = {}},

        // Effect 10: the first tick flares twinkle entries 88, 24, 101 of the spiral list: T,
        // right Alt, apostrophe; each fades once (255 - 20 = 235) before it is shown.
        {.name = "Effect10FirstTick",
         .effect = 10,
         .ticks = 1,
         .expected = darkBut(at({pos::T, pos::RightAlt, pos::Apostrophe}, {235, 0, 0}))},
        // Second tick: entries 57, 16, 69: K45, grave, Up; the first three fall to 215.
        {.name = "Effect10SecondTick",
         .effect = 10,
         .ticks = 2,
         .expected = darkBut(both(at({pos::K45, pos::Grave, pos::Up}, {235, 0, 0}),
                                  at({pos::T, pos::RightAlt, pos::Apostrophe}, {215, 0, 0})))},
        // Multicolour, hues 64, 455 (taken as 455 mod 255 = 200) and 100:
        // W(64) = R(64) = (0,255,1) x 235/255 = (0,235,0); W(200) = R(8) = (255,26,0) gives
        // (235, 6110/255 = 23, 0); W(100) = R(100) = (0,194,255) gives (0, 45590/255 = 178, 235).
        {.name = "Effect10MulticolourHues",
         .effect = 10,
         .ticks = 1,
         .expected =
             darkBut(both(both(at({pos::T}, {0, 235, 0}), at({pos::RightAlt}, {235, 23, 0})),
                          at({pos::Apostrophe}, {0, 178, 235}))),
         .multicolour = true,
         .randoms = {64, 455, 100}},

        // Effect 11: spiral key i starts at 33(i + 1) reduced into 0..191 and moves 3 a tick:
        // Pause 36 = R(36) = (D(4), 255, 0); F10 (i 5) 198 - 192 + 3 = 9; B (i 62)
        // 2079 - 1920 + 3 = 162 = (255, 0, D(2)); N (i 63) 2112 = 11 x 192 starts at 0: R(3);
        // keypad 5 (i 104) 3465 - 3456 + 3 = 12.
        {.name = "Effect11FirstTick",
         .effect = 11,
         .ticks = 1,
         .expected = both(both(at({pos::Pause}, {194, 255, 0}), at({pos::F10}, {255, 32, 0})),
                          both(both(at({pos::B}, {255, 0, 220}), at({pos::N}, {255, 7, 0})),
                               at({pos::Pad5}, {255, 50, 0}))),
         .whole = false},
        // N at tick 63: 189 = R(189) = (255, 0, D(29)); at tick 64 it reaches 192 and starts
        // again at R(0); Pause is back at 33 + 192 - 192 = R(33) = (D(1), 255, 0).
        {.name = "Effect11NBeforeTheEndOfTheRainbow",
         .effect = 11,
         .ticks = 63,
         .expected = at({pos::N}, {255, 0, 4}),
         .whole = false},
        {.name = "Effect11NAtTheEndOfTheRainbow",
         .effect = 11,
         .ticks = 64,
         .expected = both(at({pos::N}, {255, 1, 0}), at({pos::Pause}, {234, 255, 0})),
         .whole = false},

        // Effect 12: phase 3, row r R(3 + 32r): R(3), R(35), R(67), R(99), R(131), R(163).
        {.name = "Effect12ForwardsFirstTick",
         .effect = 12,
         .ticks = 1,
         .expected = gridRows(
             {{255, 7, 0}, {206, 255, 0}, {0, 255, 7}, {0, 206, 255}, {7, 0, 255}, {255, 0, 206}})},
        // Backwards: phase 189: R(189), R(29), R(61), R(93), R(125), R(157).
        {.name = "Effect12BackwardsFirstTick",
         .effect = 12,
         .ticks = 1,
         .expected = gridRows(
             {{255, 0, 4}, {255, 227, 0}, {4, 255, 0}, {0, 255, 227}, {0, 4, 255}, {227, 0, 255}}),
         .direction = 0},

        // Effect 13, first run: the source lies below the keyboard (column 9, row 6); the ring
        // reaches right Alt (column 9, row 5) on the second tick, then comma (9, 4) and right
        // Alt again through its second cell (10, 5).
        {.name = "Effect13FirstTick", .effect = 13, .ticks = 1, .expected = darkBut({})},
        {.name = "Effect13SecondTick",
         .effect = 13,
         .ticks = 2,
         .expected = darkBut(at({pos::RightAlt}, {235, 0, 0}))},
        {.name = "Effect13ThirdTick",
         .effect = 13,
         .ticks = 3,
         .expected = darkBut(at({pos::Comma, pos::RightAlt}, {235, 0, 0}))},

        // Effect 14: row 0 of the script lights Esc and keypad Enter; effect 14 fades by 30.
        {.name = "Effect14FirstTick",
         .effect = 14,
         .ticks = 1,
         .expected = darkBut(at({pos::Esc, pos::PadEnter}, {225, 0, 0}))},
        // Multicolour: the hue counter is 1, then 12 for Esc and 23 for keypad Enter:
        // R(12) = (255,50,0) x 225/255 = (225,44,0); R(23) = (255,152,0) gives (225,134,0).
        {.name = "Effect14MulticolourFirstTick",
         .effect = 14,
         .ticks = 1,
         .expected =
             darkBut(both(at({pos::Esc}, {225, 44, 0}), at({pos::PadEnter}, {225, 134, 0}))),
         .whole = false,
         .multicolour = true},
        // Tick 7 lights script row 6 with the counter at 205 after its own step: F6 216,
        // right Ctrl 227, 3 238, keypad 1 249, Tab 260 - 256 = 4, keypad + 15.
        // F6: R(24) = (255,164,0) gives (225,144,0); keypad 1: W(249) = R(57) = (16,255,0) gives
        // (14,225,0); Tab: R(4) = (255,10,0) gives (225,8,0); keypad +: R(15) gives (225,64,0).
        {.name = "Effect14HueCounterWrapsAt256",
         .effect = 14,
         .ticks = 7,
         .expected = both(both(at({pos::F6}, {225, 144, 0}), at({pos::Pad1}, {14, 225, 0})),
                          both(at({pos::Tab}, {225, 8, 0}), at({pos::PadPlus}, {225, 64, 0}))),
         .whole = false,
         .multicolour = true},

        // Effect 15 after a restart: drops in columns 10, 13 and 16 of row 0: F7, F10, Print.
        {.name = "Effect15FirstTick",
         .effect = 15,
         .ticks = 1,
         .expected = darkBut(at({pos::F7, pos::F10, pos::Print}, {235, 0, 0}))},
        // Second tick: new drops in columns 3, 6, 9 (F1, F4, F6); the first drops fell to row 1
        // (9, equals, Insert); the restart's source under column 9 rose to row 5 (right Alt).
        {.name = "Effect15SecondTick",
         .effect = 15,
         .ticks = 2,
         .expected = darkBut(both(
             at({pos::F1, pos::F4, pos::F6, pos::Key9, pos::Equals, pos::Insert, pos::RightAlt},
                {235, 0, 0}),
             at({pos::F7, pos::F10, pos::Print}, {215, 0, 0})))},

        // Effect 16 after a restart: column 1, row 0 holds no key; Esc (2, 0) and grave (1, 1)
        // are at distance 1.
        {.name = "Effect16FirstTick", .effect = 16, .ticks = 1, .expected = darkBut({})},
        {.name = "Effect16SecondTick",
         .effect = 16,
         .ticks = 2,
         .expected = darkBut(at({pos::Esc, pos::Grave}, {235, 0, 0}))},

        // Effect 18: phase 2, diagonal row r R(2 + 21(r + 1)): O (row 0) R(23); row 4 R(107) =
        // (0, D(11), 255); row 11 R(254 mod 192 = 62) = (D(30), 255, 0).
        {.name = "Effect18OutwardsFirstTick",
         .effect = 18,
         .ticks = 1,
         .expected = both(both(at({pos::O}, {255, 152, 0}), at({pos::F6, pos::Fn}, {0, 114, 255})),
                          at({pos::PadEnter, pos::PadPlus, pos::PadMinus}, {2, 255, 0})),
         .whole = false},
        // Inwards: 0 - 2 goes below 0, the phase becomes 192: O shows R(213 mod 192 = 21);
        // the next tick 190: R(211 mod 192 = 19).
        {.name = "Effect18InwardsFirstTick",
         .effect = 18,
         .ticks = 1,
         .expected = at({pos::O}, {255, 129, 0}),
         .whole = false,
         .direction = 0},
        {.name = "Effect18InwardsSecondTick",
         .effect = 18,
         .ticks = 2,
         .expected = at({pos::O}, {255, 109, 0}),
         .whole = false,
         .direction = 0},
    };
    return cases;
}

class PreviewOutputs : public ::testing::TestWithParam<OutputCase> {};

TEST_P(PreviewOutputs, FrameAsWorkedOut) {
    const OutputCase& c = GetParam();
    PreviewEngine engine(std::make_unique<ScriptedRandom>(c.randoms));
    engine.restart();
    const PreviewFrame& frame =
        tickTimes(engine, c.ticks, c.effect, c.multicolour, c.colour, c.direction);
    EXPECT_EQ(frame.clearAll, c.clearAll);
    if (c.whole) {
        expectFrame(frame, c.expected);
        return;
    }
    for (const auto& [position, colour] : c.expected) {
        EXPECT_EQ(frame.colours[static_cast<std::size_t>(position)], colour)
            << "matrix position " << position;
    }
    // No effect colours a position that holds no key of the preview.
    const std::vector<int> keys = previewKeyPositions();
    for (int p = 0; p < kPreviewPositionCount; ++p) {
        if (std::find(keys.begin(), keys.end(), p) == keys.end()) {
            EXPECT_FALSE(frame.colours[static_cast<std::size_t>(p)].has_value())
                << "matrix position " << p;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, PreviewOutputs, ::testing::ValuesIn(outputCases()),
                         [](const ::testing::TestParamInfo<OutputCase>& param) {
                             return param.param.name;
                         });

}  // namespace
}  // namespace quillmar
