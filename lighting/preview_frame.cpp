// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lighting/preview_frame.h"

#include <cstddef>

namespace quillmar {

// Only the running frame is reset, never shown_, so each tick's changes are measured against what
// earlier ticks left on the keys.
PreviewFrame& PreviewFrameTracker::begin() {
    frame_.clearAll = false;
    frame_.colours.fill(std::nullopt);
    frame_.changed.reset();
    return frame_;
}

const PreviewFrame& PreviewFrameTracker::finish() {
    for (std::size_t p = 0; p < shown_.size(); ++p) {
        // With clearAll, a position already known as cleared costs no repaint; Unknown or coloured
        // ones are marked changed.
        if (frame_.clearAll && shown_[p] != Shown::Cleared) {
            shown_[p] = Shown::Cleared;
            frame_.changed.set(p);
        }
        const std::optional<RgbColour>& colour = frame_.colours[p];
        // A colour equal to the one shown adds nothing, so a steady key is never repainted.
        if (colour && !(shown_[p] == Shown::Colour && shownColour_[p] == *colour)) {
            shown_[p] = Shown::Colour;
            shownColour_[p] = *colour;
            frame_.changed.set(p);
        }
    }
    return frame_;
}

void PreviewFrameTracker::noteAllCleared() {
    shown_.fill(Shown::Cleared);
}

void PreviewFrameTracker::forgetShown() {
    // Unknown matches neither check above, so the next tick repaints every position it colours or
    // clears.
    shown_.fill(Shown::Unknown);
}

}  // namespace quillmar
