// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The lighting preview: while the lighting switch is on, the main window calls `tick` at every
// tick of its preview timer (1052) and paints the frame it returns on the key buttons' 2-pixel
// frames. The preview only imitates the keyboard; nothing here talks to it.
//
// Use from the window:
//   - on a change of effect: `restart()` (the next tick starts the effect over);
//   - at every timer tick while the lighting switch is on:
//         const PreviewFrame& frame = engine.tick(effectCode, multicolour, colour, direction);
//     then for each position p set in frame.changed: the buttons at p get
//     setFrame(*frame.colours[p], 50, 1) when the colour is there, else their frame and mark are
//     cleared. Nothing else needs repainting; no position set means no repaint at all;
//   - when the window clears every key frame itself (effect change, switch turned on):
//     `noteFramesCleared()`; when it draws frames of its own (the per-key colours of effect 20, a
//     painted key): `forgetShownFrames()`, so that the next tick repaints what it colours.
//
// Everything runs on the window thread; a tick is a few microseconds and allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "lighting/lighting_record.h"
#include "lighting/preview_frame.h"
#include "lighting/preview_layouts.h"
#include "lighting/preview_levels.h"
#include "lighting/preview_random.h"
#include "lighting/preview_waves.h"

namespace quillmar {

class PreviewEngine {
public:
    explicit PreviewEngine(std::unique_ptr<PreviewRandom> random = makeClockSeededRandom());

    // The effect changed: the next tick first starts the effects over (effect 14's script, the
    // shared step counter, the twinkle and rain levels, effect 16's ring, the rain's planes).
    // A new engine starts with a restart pending.
    void restart();
    bool restartPending() const { return restartPending_; }

    // One tick of the effect with the lighting record's multicolour, colour and direction
    // (255 first arrow, 0 second). The frame stays valid until the next call.
    // The colours are those the keys show at the record's brightness (0 dark, 24 full).
    const PreviewFrame& tick(int effect, bool multicolour, RgbColour colour, std::uint8_t direction,
                             int brightness = kMaxBrightness);

    // The window cleared every key frame and mark itself.
    void noteFramesCleared();
    // The window drew key frames of its own; the next tick repaints every position it colours.
    void forgetShownFrames();

private:
    // Per key position: a struck or flaring key's level and hue.
    struct KeyLevels {
        std::array<std::uint8_t, kPreviewPositionCount> level{};
        std::array<std::uint8_t, kPreviewPositionCount> hue{};
    };
    // What one tick works with.
    struct TickInput {
        PreviewFrame& frame;
        bool multicolour;
        RgbColour colour;
        std::uint8_t direction;
    };

    void restartNow();

    void columnWave(const TickInput& in);     // effect 1
    void columnPulse(const TickInput& in);    // effect 2
    void spiralWave(const TickInput& in);     // effect 3
    void colourCycle(const TickInput& in);    // effect 4
    void breathing(const TickInput& in);      // effect 5
    void stillColours(const TickInput& in);   // effect 6
    void twinkle(const TickInput& in);        // effect 10
    void rainbowSpiral(const TickInput& in);  // effect 11
    void rowWave(const TickInput& in);        // effect 12
    void pulseRings(const TickInput& in);     // effect 13
    void script(const TickInput& in);         // effect 14 (preview_script.cpp)
    void rain(const TickInput& in);           // effect 15
    void bouncingRing(const TickInput& in);   // effect 16
    void diagonalWave(const TickInput& in);   // effect 18

    // Every key of the spiral list on a set cell of the planes is lit at full level.
    void strike(const WavePlanes& planes, KeyLevels& keys, bool multicolour);
    // Every key of the spiral list fades one step and shows its colour at its level.
    void paint(KeyLevels& keys, Fade fade, const TickInput& in);
    std::uint8_t randomHue();

    std::unique_ptr<PreviewRandom> random_;
    PreviewFrameTracker tracker_;
    bool restartPending_ = true;

    // Phases of the pattern effects; never reset by a restart.
    int columnWavePhase_ = 0;
    int columnPulsePhase_ = 0;
    int spiralWavePhase_ = 0;
    int colourCyclePhase_ = 0;
    int breathingPhase_ = 0;
    int rowWavePhase_ = 0;
    std::array<int, kSpiralLength> rainbowSpiralPhase_{};

    // Effects 14, 15 and 18 share one step counter (the script's step, the column of the last
    // drop, the diagonal wave's phase).
    int stepCounter_ = 0;

    int twinklePosition_ = 0;
    KeyLevels twinkleAndRainKeys_;  // effects 10 and 15
    KeyLevels pulseRingKeys_;       // effect 13
    KeyLevels scriptKeys_;          // effect 14
    KeyLevels bouncingRingKeys_;    // effect 16
    WavePlanes pulseRingPlanes_;
    WavePlanes scriptPlanes_;
    WavePlanes rainPlanes_;
    WavePlanes bouncingRingPlanes_;
    bool pulseRingsStarted_ = false;  // effect 13's first source is put once per run

    int scriptState_ = 0;
    std::uint8_t hueCounter_ = 0;  // effect 14; 8 bits, so it wraps within the colour wheel
};

}  // namespace quillmar
