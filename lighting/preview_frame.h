// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One tick's result of the lighting preview, per matrix position, and what the window has to
// repaint for it. The engine remembers what the key frames show, so a frame names exactly the
// positions whose frame looks different after this tick: an effect that clears every tick, or a
// key whose colour stays the same, costs no repaint.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>

#include "lighting/key_matrix.h"
#include "lighting/lighting_record.h"

namespace quillmar {

struct PreviewFrame {
    // Every key's frame and mark are cleared. Clearing effects set no colours.
    bool clearAll = false;
    // The colour of each position's 2-pixel frame after this tick; empty: the tick leaves the
    // position as it is.
    std::array<std::optional<RgbColour>, kPreviewPositionCount> colours{};
    // The positions to repaint: those given a colour other than the one their frame shows, and
    // with clearAll those whose frame was not already cleared. A position here with no colour
    // is to be cleared.
    std::bitset<kPreviewPositionCount> changed;
};

// Gives a key of an arrangement its colour for this tick; an empty cell (kNone) gives nothing.
// A key coloured twice in one tick shows the later colour.
inline void showKey(PreviewFrame& frame, std::uint8_t key, RgbColour colour) {
    if (key < kPreviewPositionCount) {
        frame.colours[key] = colour;
    }
}

// What the key frames show, as far as the engine knows, and the frame of the running tick.
class PreviewFrameTracker {
public:
    // Starts a tick: no colours, no clearing.
    PreviewFrame& begin();
    // Ends the tick: works out `changed` against what is shown and takes the frame as shown.
    const PreviewFrame& finish();

    // The window cleared every key frame itself.
    void noteAllCleared();
    // The window drew key frames itself (per-key colours, say): nothing shown is known.
    void forgetShown();

private:
    enum class Shown : std::uint8_t { Unknown, Cleared, Colour };

    PreviewFrame frame_;
    std::array<Shown, kPreviewPositionCount> shown_{};
    std::array<RgbColour, kPreviewPositionCount> shownColour_{};
};

}  // namespace quillmar
