// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the lighting panel's controller asks of the panel's widgets. The Qt main window implements
// it by setting its lighting controls and key buttons; tests implement it with a recorder. Every
// call is made on the window thread. The controller decides; the view only shows.
#pragma once

#include <optional>
#include <span>

#include "desktop/lighting_panel/lighting_view.h"

namespace quillmar {

// The 2-pixel frame of one key button: drawn in the colour, or cleared when there is none.
struct KeyFrame {
    int controlId = 0;
    std::optional<RgbColour> colour;

    bool operator==(const KeyFrame&) const = default;
};

class LightingPanelView {
public:
    virtual ~LightingPanelView() = default;

    // Every control of the panel as the view has it: which are visible, the switch, the effect
    // list and its selection, the sliders with their channel pictures, the colour buttons, the
    // toggles, the colour choice, the arrows and their placement, the user-mode controls.
    virtual void showPanel(const LightingView& view) = 0;
    // The frames of the given key buttons (the preview's changed keys, the per-key colours).
    virtual void showKeyFrames(std::span<const KeyFrame> frames) = 0;
    // Every key button: no frame and not lit.
    virtual void clearKeyMarks() = 0;
    // The preview's timer (1052, every 50 ms): each tick calls onPreviewTimer().
    virtual void setPreviewTimer(bool running) = 0;
};

}  // namespace quillmar
