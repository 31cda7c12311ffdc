// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Wave planes of the reactive previews (effects 13 to 16). A set of four planes tracks rings
// that spread from sources over the column grid: each plane moves its cells one way per step
// (down-left, down-right, up-right, up-left), so together they draw a diamond-shaped ring that
// grows by one grid step per tick. A plane holds one byte per grid column; bit r is row r, rows
// 0..5 being the keyboard's and rows 6 and 7 two rows below it that are never shown.
#pragma once

#include <array>
#include <cstdint>

#include "lighting/preview_layouts.h"

namespace quillmar {

inline constexpr int kWaveRows = 8;

class WavePlanes {
public:
    enum Plane { kDownLeft, kDownRight, kUpRight, kUpLeft, kPlaneCount };

    void clear();
    // A source at a cell: its bit in all four planes. Cells outside the grid are ignored.
    void putSource(int column, int row);
    // One spreading step: every plane moves its cells one row (down or up) and one column
    // (left or right) at once, each cell giving both neighbours; what leaves the grid is lost.
    void spread();
    // One falling step: the down planes move one row down and the up planes one row up, nothing
    // moves sideways.
    void fall();
    // The rows set in a column in any of the four planes (bit r = row r).
    std::uint8_t columnUnion(int column) const;

private:
    using Bytes = std::array<std::uint8_t, kGridColumns>;
    std::array<Bytes, kPlaneCount> planes_{};
};

}  // namespace quillmar
