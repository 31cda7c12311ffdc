// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Wave planes: a source becomes a diamond-shaped ring of the cells at grid distance 1, 2, 3, ...
// (columns plus rows), one step per spreading step; what leaves the 23 x 8 grid is lost. The
// falling step only moves cells up and down.
#include "lighting/preview_waves.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

namespace quillmar {
namespace {

using Cells = std::set<std::pair<int, int>>;

// Reads the grid back only through columnUnion, taking bit r of a column's value as row r. A cell
// lit in several planes appears once in the set, so the tests compare lit cells, not which plane
// holds them.
Cells cellsOf(const WavePlanes& planes) {
    Cells cells;
    for (int c = 0; c < 23; ++c) {
        for (int r = 0; r < 8; ++r) {
            if (((planes.columnUnion(c) >> r) & 1) != 0) {
                cells.insert({c, r});
            }
        }
    }
    return cells;
}

// Tests every cell of the 23 x 8 grid, so the edges clip the ring by themselves: from (0, 0),
// distance 1 gives only (1, 0) and (0, 1).
Cells ring(int column, int row, int distance) {
    Cells cells;
    for (int c = 0; c < 23; ++c) {
        for (int r = 0; r < 8; ++r) {
            if (std::abs(c - column) + std::abs(r - row) == distance) {
                cells.insert({c, r});
            }
        }
    }
    return cells;
}

struct Source {
    int column;
    int row;
};

class WaveRing : public ::testing::TestWithParam<Source> {};

TEST_P(WaveRing, EachStepIsTheRingOneFurtherOut) {
    const Source s = GetParam();
    WavePlanes planes;
    planes.putSource(s.column, s.row);
    EXPECT_EQ(cellsOf(planes), ring(s.column, s.row, 0));
    // Thirty steps go past the farthest cell any source can reach (22 + 7 = 29 from a corner), so
    // the last rings are empty and a cell that failed to leave the grid would show.
    for (int distance = 1; distance <= 30; ++distance) {
        planes.spread();
        EXPECT_EQ(cellsOf(planes), ring(s.column, s.row, distance)) << "distance " << distance;
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, WaveRing,
                         ::testing::Values(Source{11, 2}, Source{9, 6}, Source{1, 0}, Source{22, 6},
                                           Source{0, 0}, Source{22, 7}));

TEST(WavePlanes, RingsOverlay) {
    WavePlanes planes;
    planes.putSource(3, 0);
    planes.spread();
    planes.putSource(15, 5);
    planes.spread();
    Cells expected = ring(3, 0, 2);
    const Cells second = ring(15, 5, 1);
    expected.insert(second.begin(), second.end());
    EXPECT_EQ(cellsOf(planes), expected);
}

// One source at row 3 splits: one fall gives rows 2 and 4, three give rows 0 and 6, the fourth
// moves the upward cell past row 0 so only row 7 is left, and the fifth empties the grid.
TEST(WavePlanes, FallingMovesTheDownPlanesDownAndTheUpPlanesUp) {
    WavePlanes planes;
    planes.putSource(5, 3);
    planes.fall();
    EXPECT_EQ(cellsOf(planes), (Cells{{5, 2}, {5, 4}}));
    planes.fall();
    planes.fall();
    EXPECT_EQ(cellsOf(planes), (Cells{{5, 0}, {5, 6}}));
    planes.fall();
    EXPECT_EQ(cellsOf(planes), (Cells{{5, 7}}));
    planes.fall();
    EXPECT_TRUE(cellsOf(planes).empty());
}

// A point one past any edge is dropped rather than wrapped to the far side, and columnUnion gives
// 0 for a column outside the grid.
TEST(WavePlanes, CellsOutsideTheGridAreIgnored) {
    WavePlanes planes;
    planes.putSource(-1, 0);
    planes.putSource(23, 0);
    planes.putSource(0, 8);
    planes.putSource(0, -1);
    EXPECT_TRUE(cellsOf(planes).empty());
    EXPECT_EQ(planes.columnUnion(-1), 0);
    EXPECT_EQ(planes.columnUnion(23), 0);
}

TEST(WavePlanes, ClearEmptiesEveryPlane) {
    WavePlanes planes;
    planes.putSource(4, 4);
    planes.spread();
    planes.clear();
    EXPECT_TRUE(cellsOf(planes).empty());
}

}  // namespace
}  // namespace quillmar
