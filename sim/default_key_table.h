// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The factory key table of the simulated keyboard: 128 three-byte entries, eight per matrix
// column (position = 8 x column + row). The 126-position controller uses the first 378 bytes.
//
// Columns 0..7 follow the keyboard's documented pattern (the 64 entries a host assumes before it
// has read the table from a keyboard). Columns 8..15 place every other key of the keyboard. The
// nine G keys sit in slots the pattern leaves empty, as kind-6 entries [6, 0xA2, n]:
//
//   G1 6   G2 14   G3 22   G4 30   (row 6 of columns 0..3)
//   G5 7   G6 15   G7 23   G8 31   G9 39   (row 7 of columns 0..4)
//
// The simulator writes its tables out on its own, from the documentation, so that a test against
// it checks the program's tables instead of repeating them.
#pragma once

#include <array>
#include <cstdint>

namespace quillmar::sim {

// The documented 64 entries, then zeros.
const std::array<std::uint8_t, 512>& documentedKeyTablePattern();

// Positions of G1..G9 in the factory table.
inline constexpr std::array<int, 9> kGKeyPositions{6, 14, 22, 30, 7, 15, 23, 31, 39};

const std::array<std::uint8_t, 512>& factoryDefaultKeyTable();

}  // namespace quillmar::sim
