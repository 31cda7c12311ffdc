// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The engine's state, its restart, the dispatch by effect code and the pattern effects: those
// that colour keys by a phase that moves every tick (1 to 5, 11, 12, 18), the still colours (6)
// and the clearing effects. The reactive effects are in preview_reactive.cpp and
// preview_script.cpp.
#include "lighting/preview_engine.h"

#include <cstddef>
#include <utility>

#include "lighting/preview_colours.h"

namespace quillmar {
namespace {

// The phase moved by step towards the direction: forwards for any direction but 0, backwards
// for 0. The result is always in 0..modulus-1, also when moving backwards from 0.
int advance(std::uint8_t direction, int phase, int step, int modulus) {
    const int moved = direction != 0 ? phase + step : phase - step;
    return ((moved % modulus) + modulus) % modulus;
}

// An index into a level curve, taken into 0..size-1 by whole turns.
template <typename Curve>
std::uint8_t curveLevel(const Curve& curve, int index) {
    const int size = static_cast<int>(curve.size());
    return curve[static_cast<std::size_t>(((index % size) + size) % size)];
}

template <typename Column>
void showColumn(PreviewFrame& frame, const Column& column, RgbColour colour) {
    for (const std::uint8_t key : column) {
        showKey(frame, key, colour);
    }
}

}  // namespace

PreviewEngine::PreviewEngine(std::unique_ptr<PreviewRandom> random)
    : random_(random ? std::move(random) : makeClockSeededRandom()) {
    // Effect 11's spiral: key i starts at 33 (i + 1) turned into the rainbow's 0..191.
    for (std::size_t i = 0; i < rainbowSpiralPhase_.size(); ++i) {
        rainbowSpiralPhase_[i] = static_cast<int>(33 * (i + 1) % kRainbowSize);
    }
}

void PreviewEngine::restart() {
    restartPending_ = true;
}

void PreviewEngine::noteFramesCleared() {
    tracker_.noteAllCleared();
}

void PreviewEngine::forgetShownFrames() {
    tracker_.forgetShown();
}

void PreviewEngine::restartNow() {
    scriptState_ = 0;
    stepCounter_ = 0;
    hueCounter_ = 0;
    twinkleAndRainKeys_ = {};
    bouncingRingKeys_ = {};
    rainPlanes_.clear();
    bouncingRingPlanes_.clear();
    rainPlanes_.putSource(9, 6);
    bouncingRingPlanes_.putSource(1, 0);
    restartPending_ = false;
}

const PreviewFrame& PreviewEngine::tick(int effect, bool multicolour, RgbColour colour,
                                        std::uint8_t direction, int brightness) {
    PreviewFrame& frame = tracker_.begin();
    if (restartPending_) {
        restartNow();
    }
    const TickInput in{frame, multicolour, colour, direction};
    switch (effect) {
        case 1:
            columnWave(in);
            break;
        case 2:
            columnPulse(in);
            break;
        case 3:
            spiralWave(in);
            break;
        case 4:
            colourCycle(in);
            break;
        case 5:
            breathing(in);
            break;
        case 6:
            stillColours(in);
            break;
        case 10:
            twinkle(in);
            break;
        case 11:
            rainbowSpiral(in);
            break;
        case 12:
            rowWave(in);
            break;
        case 13:
            pulseRings(in);
            break;
        case 14:
            script(in);
            break;
        case 15:
            rain(in);
            break;
        case 16:
            bouncingRing(in);
            break;
        case 18:
            diagonalWave(in);
            break;
        case 20:
            // The user mode: the key frames keep the per-key colours.
            break;
        default:
            // 7, 8, 9, 17 and codes without a preview show nothing.
            frame.clearAll = true;
            break;
    }
    if (brightness < kMaxBrightness) {
        for (std::optional<RgbColour>& shown : frame.colours) {
            if (shown) {
                shown = colourAtBrightness(*shown, brightness);
            }
        }
    }
    return tracker_.finish();
}

// Effect 1: a wave across the grid columns; a rainbow with multicolour, else the colour's level
// by curve A.
void PreviewEngine::columnWave(const TickInput& in) {
    columnWavePhase_ = in.multicolour ? advance(in.direction, columnWavePhase_, 9, 192)
                                      : advance(in.direction, columnWavePhase_, 7, 96);
    for (int c = 0; c < kGridColumns; ++c) {
        const RgbColour shown =
            in.multicolour
                ? rainbowColour(columnWavePhase_ + 9 * c)
                : scaledColour(in.colour, curveLevel(kLevelCurveA, columnWavePhase_ + 7 * c));
        showColumn(in.frame, kColumnGrid[static_cast<std::size_t>(c)], shown);
    }
}

// Effect 2: a pulse running across the columns; a rainbow with multicolour, else curve B whose
// position moves by 5 per column towards the direction.
void PreviewEngine::columnPulse(const TickInput& in) {
    if (in.multicolour) {
        columnPulsePhase_ = advance(in.direction, columnPulsePhase_, 4, 192);
        for (int c = 0; c < kGridColumns; ++c) {
            showColumn(in.frame, kColumnGrid[static_cast<std::size_t>(c)],
                       rainbowColour(columnPulsePhase_ + 5 * c));
        }
        return;
    }
    columnPulsePhase_ = (columnPulsePhase_ + 4) % 128;
    const int step = in.direction == kDirectionFirst ? 5 : -5;
    // Curve B has 129 entries: a position may be 128, above that it loses 128, below 0 it
    // gains 128.
    const auto wrap = [](int position) {
        while (position > 128) {
            position -= 128;
        }
        while (position < 0) {
            position += 128;
        }
        return position;
    };
    int position = wrap(columnPulsePhase_ + step);
    for (const GridColumn& column : kColumnGrid) {
        showColumn(in.frame, column,
                   scaledColour(in.colour, kLevelCurveB[static_cast<std::size_t>(position)]));
        position = wrap(position + step);
    }
}

// Effect 3: the same kind of wave along the spiral list.
void PreviewEngine::spiralWave(const TickInput& in) {
    spiralWavePhase_ = in.multicolour ? advance(in.direction, spiralWavePhase_, 4, 192)
                                      : advance(in.direction, spiralWavePhase_, 4, 96);
    for (int i = 0; i < kSpiralLength; ++i) {
        const std::uint8_t key = kSpiralList[static_cast<std::size_t>(i)];
        showKey(in.frame, key,
                in.multicolour
                    ? rainbowColour(spiralWavePhase_ + 5 * i)
                    : scaledColour(in.colour, curveLevel(kLevelCurveA, spiralWavePhase_ + 5 * i)));
    }
}

// Effect 4: every key shows the same rainbow colour, two entries further each tick.
void PreviewEngine::colourCycle(const TickInput& in) {
    colourCyclePhase_ = advance(in.direction, colourCyclePhase_, 2, 192);
    const RgbColour shown = rainbowColour(colourCyclePhase_);
    for (const GridColumn& column : kColumnGrid) {
        showColumn(in.frame, column, shown);
    }
}

// Effect 5: breathing by curve C; with multicolour each column has its own rainbow colour.
void PreviewEngine::breathing(const TickInput& in) {
    breathingPhase_ = (breathingPhase_ + 2) % 128;
    const std::uint8_t level = curveLevel(kLevelCurveC, breathingPhase_);
    for (int c = 0; c < kGridColumns; ++c) {
        const RgbColour base = in.multicolour ? rainbowColour(7 * c) : in.colour;
        showColumn(in.frame, kColumnGrid[static_cast<std::size_t>(c)], scaledColour(base, level));
    }
}

// Effect 6: still; with multicolour a fixed rainbow colour per diagonal row.
void PreviewEngine::stillColours(const TickInput& in) {
    if (!in.multicolour) {
        for (const GridColumn& column : kColumnGrid) {
            showColumn(in.frame, column, in.colour);
        }
        return;
    }
    for (int r = 0; r < kDiagonalRows; ++r) {
        showColumn(in.frame, kDiagonalRowKeys[static_cast<std::size_t>(r)],
                   rainbowColour(134 - 11 * r));
    }
}

// Effect 11: every key of the spiral runs through the rainbow by 3 entries a tick, each from its
// own starting point.
void PreviewEngine::rainbowSpiral(const TickInput& in) {
    for (std::size_t i = 0; i < rainbowSpiralPhase_.size(); ++i) {
        int& phase = rainbowSpiralPhase_[i];
        phase = (phase + 3) % kRainbowSize;
        showKey(in.frame, kSpiralList[i], rainbowColour(phase));
    }
}

// Effect 12: a rainbow moving over the six rows, 32 entries apart.
void PreviewEngine::rowWave(const TickInput& in) {
    rowWavePhase_ = advance(in.direction, rowWavePhase_, 3, 192);
    for (int r = 0; r < kGridRows; ++r) {
        const RgbColour shown = rainbowColour(rowWavePhase_ + 32 * r);
        for (const GridColumn& column : kColumnGrid) {
            showKey(in.frame, column[static_cast<std::size_t>(r)], shown);
        }
    }
}

// Effect 18: a rainbow moving over the diagonal rows, outwards or inwards. Its phase is the step
// counter it shares with effects 14 and 15.
void PreviewEngine::diagonalWave(const TickInput& in) {
    if (in.direction != 0) {
        stepCounter_ += 2;
        if (stepCounter_ >= kRainbowSize) {
            stepCounter_ = 0;
        }
    } else {
        stepCounter_ -= 2;
        if (stepCounter_ < 0) {
            stepCounter_ = kRainbowSize;
        }
    }
    for (int r = 0; r < kDiagonalRows; ++r) {
        showColumn(in.frame, kDiagonalRowKeys[static_cast<std::size_t>(r)],
                   rainbowColour(stepCounter_ + 21 * (r + 1)));
    }
}

}  // namespace quillmar
