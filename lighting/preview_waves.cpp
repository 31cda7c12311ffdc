// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lighting/preview_waves.h"

#include <cstddef>

namespace quillmar {
namespace {

// Shifting left moves each set bit one row down (bit r becomes bit r+1), and a bit in row 7 drops
// off, which is how a ring leaves below the grid.
std::uint8_t down(std::uint8_t rows) {
    return static_cast<std::uint8_t>(rows << 1);
}
// Shifting right moves each bit one row up, and a bit in row 0 drops off.
std::uint8_t up(std::uint8_t rows) {
    return static_cast<std::uint8_t>(rows >> 1);
}
std::uint8_t both(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(a | b);
}

}  // namespace

void WavePlanes::clear() {
    planes_ = {};
}

void WavePlanes::putSource(int column, int row) {
    // A cell off the grid returns without touching any plane.
    if (column < 0 || column >= kGridColumns || row < 0 || row >= kWaveRows) {
        return;
    }
    const auto bit = static_cast<std::uint8_t>(1U << row);
    for (Bytes& plane : planes_) {
        plane[static_cast<std::size_t>(column)] |= bit;
    }
}

void WavePlanes::spread() {
    // The copy is needed because each column reads its neighbours' bytes from before this step;
    // updating in place would let a cell already moved this step move again.
    const auto old = planes_;
    constexpr auto kLast = static_cast<std::size_t>(kGridColumns - 1);
    // Columns -1 and 23 count as empty.
    const auto right = [](const Bytes& plane, std::size_t c) -> std::uint8_t {
        return c < kLast ? plane[c + 1] : 0;
    };
    const auto left = [](const Bytes& plane, std::size_t c) -> std::uint8_t {
        return c > 0 ? plane[c - 1] : 0;
    };
    for (std::size_t c = 0; c <= kLast; ++c) {
        // Each cell lights the next row in its own column and the same row one column over, and
        // does not stay itself. Example: a down-left source at column 11 row 2 becomes row 3 in
        // column 11 and row 2 in column 10.
        planes_[kDownLeft][c] = both(down(old[kDownLeft][c]), right(old[kDownLeft], c));
        planes_[kDownRight][c] = both(down(old[kDownRight][c]), left(old[kDownRight], c));
        planes_[kUpRight][c] = both(up(old[kUpRight][c]), left(old[kUpRight], c));
        planes_[kUpLeft][c] = both(up(old[kUpLeft][c]), right(old[kUpLeft], c));
    }
}

void WavePlanes::fall() {
    // No copy is needed here: each column reads only its own byte.
    for (std::size_t c = 0; c < static_cast<std::size_t>(kGridColumns); ++c) {
        planes_[kDownLeft][c] = down(planes_[kDownLeft][c]);
        planes_[kDownRight][c] = down(planes_[kDownRight][c]);
        planes_[kUpRight][c] = up(planes_[kUpRight][c]);
        planes_[kUpLeft][c] = up(planes_[kUpLeft][c]);
    }
}

std::uint8_t WavePlanes::columnUnion(int column) const {
    // Columns off the grid read as empty.
    if (column < 0 || column >= kGridColumns) {
        return 0;
    }
    const auto c = static_cast<std::size_t>(column);
    return static_cast<std::uint8_t>(planes_[kDownLeft][c] | planes_[kDownRight][c] |
                                     planes_[kUpRight][c] | planes_[kUpLeft][c]);
}

}  // namespace quillmar
