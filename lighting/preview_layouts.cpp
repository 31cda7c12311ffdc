// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Compile-time checks that the arrangements agree with each other: a key missing from the
// spiral list would never be lit by the reactive effects, one listed twice would fade twice a
// tick.
#include "lighting/preview_layouts.h"

namespace quillmar {
namespace {

constexpr bool spiralKeysAreDistinctKeys() {
    std::array<int, kPreviewPositionCount> seen{};
    for (const std::uint8_t key : kSpiralList) {
        if (key >= kPreviewPositionCount || seen[key]++ != 0) {
            return false;
        }
    }
    return true;
}

constexpr bool gridKeysAreSpiralKeys() {
    for (const GridColumn& column : kColumnGrid) {
        for (const std::uint8_t key : column) {
            if (key != matrix_key::kNone && !kInSpiralList[key]) {
                return false;
            }
        }
    }
    return true;
}

constexpr bool diagonalRowsHoldEverySpiralKeyOnce() {
    std::array<int, kPreviewPositionCount> seen{};
    int count = 0;
    for (const DiagonalRow& row : kDiagonalRowKeys) {
        for (const std::uint8_t key : row) {
            if (key == matrix_key::kNone) {
                continue;
            }
            if (!kInSpiralList[key] || seen[key]++ != 0) {
                return false;
            }
            ++count;
        }
    }
    return count == kSpiralLength;
}

constexpr bool twinkleEntriesAreSpiralIndices() {
    for (const std::uint8_t index : kTwinkleSequence) {
        if (index >= kSpiralLength) {
            return false;
        }
    }
    return true;
}

static_assert(spiralKeysAreDistinctKeys());
static_assert(gridKeysAreSpiralKeys());
static_assert(diagonalRowsHoldEverySpiralKeyOnce());
static_assert(twinkleEntriesAreSpiralIndices());

}  // namespace
}  // namespace quillmar
