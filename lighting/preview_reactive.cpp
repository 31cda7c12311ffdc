// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The reactive previews: keys that flare (effect 10) or are struck by rings and drops (13, 15,
// 16) light up at full level and fade over the next ticks. Effect 14's script is in
// preview_script.cpp.
#include <cstddef>

#include "lighting/preview_colours.h"
#include "lighting/preview_engine.h"

namespace quillmar {

std::uint8_t PreviewEngine::randomHue() {
    return static_cast<std::uint8_t>(random_->next() % 255);
}

void PreviewEngine::strike(const WavePlanes& planes, KeyLevels& keys, bool multicolour) {
    for (int c = 0; c < kGridColumns; ++c) {
        const std::uint8_t rows = planes.columnUnion(c);
        if (rows == 0) {
            continue;
        }
        for (int r = 0; r < kGridRows; ++r) {
            if ((rows & (1U << r)) == 0) {
                continue;
            }
            const std::uint8_t key =
                kColumnGrid[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
            if (key == matrix_key::kNone || !kInSpiralList[key]) {
                continue;
            }
            keys.level[key] = 255;
            if (multicolour) {
                keys.hue[key] = randomHue();
            }
        }
    }
}

void PreviewEngine::paint(KeyLevels& keys, Fade fade, const TickInput& in) {
    for (const std::uint8_t key : kSpiralList) {
        std::uint8_t& level = keys.level[key];
        level = fadedLevel(level, fade);
        const RgbColour base = in.multicolour ? wheelColour(keys.hue[key]) : in.colour;
        showKey(in.frame, key, scaledColour(base, level));
    }
}

// Effect 10: three keys a tick flare up in the twinkle order, each with a random hue.
void PreviewEngine::twinkle(const TickInput& in) {
    for (int n = 0; n < 3; ++n) {
        const std::uint8_t index = kTwinkleSequence[static_cast<std::size_t>(twinklePosition_)];
        twinklePosition_ = (twinklePosition_ + 1) % kSpiralLength;
        const std::uint8_t key = kSpiralList[index];
        twinkleAndRainKeys_.level[key] = 255;
        twinkleAndRainKeys_.hue[key] = randomHue();
    }
    paint(twinkleAndRainKeys_, Fade::Normal, in);
}

// Effect 13: rings start under column 9, alternately below the keyboard (row 6) and at its top
// row, each when the front of the previous one has reached the far side.
void PreviewEngine::pulseRings(const TickInput& in) {
    if (!pulseRingsStarted_) {
        pulseRingPlanes_.putSource(9, 6);
        pulseRingsStarted_ = true;
    }
    const std::uint8_t column9 = pulseRingPlanes_.columnUnion(9);
    if (column9 == 1) {
        pulseRingPlanes_.putSource(9, 0);
    } else if (column9 == 64) {
        pulseRingPlanes_.putSource(9, 6);
    }
    strike(pulseRingPlanes_, pulseRingKeys_, in.multicolour);
    pulseRingPlanes_.spread();
    paint(pulseRingKeys_, Fade::Normal, in);
}

// Effect 15: rain. Three drops a tick start in the top row, 3 columns apart, the first 10
// columns after the last drop of the previous tick; drops fall one row a tick. The column is
// taken modulo the grid's width, so a step counter that another effect left high (the keyboard
// can change the effect without a restart) still gives a column of the grid.
void PreviewEngine::rain(const TickInput& in) {
    int column = (stepCounter_ + 7) % kGridColumns;
    for (int n = 0; n < 3; ++n) {
        column = (column + 3) % kGridColumns;
        rainPlanes_.putSource(column, 0);
    }
    stepCounter_ = column;
    strike(rainPlanes_, twinkleAndRainKeys_, in.multicolour);
    rainPlanes_.fall();
    paint(twinkleAndRainKeys_, Fade::Normal, in);
}

// Effect 16: one ring bouncing between the top of column 1 and the bottom of column 22; a new
// source starts where the front of the ring arrives alone.
void PreviewEngine::bouncingRing(const TickInput& in) {
    if (bouncingRingPlanes_.columnUnion(1) == 1) {
        bouncingRingPlanes_.putSource(1, 0);
    }
    if (bouncingRingPlanes_.columnUnion(kGridColumns - 1) == 64) {
        bouncingRingPlanes_.putSource(kGridColumns - 1, 6);
    }
    strike(bouncingRingPlanes_, bouncingRingKeys_, in.multicolour);
    bouncingRingPlanes_.spread();
    paint(bouncingRingKeys_, Fade::Normal, in);
}

}  // namespace quillmar
