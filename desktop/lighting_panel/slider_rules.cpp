// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/lighting_panel/slider_rules.h"

#include <algorithm>

namespace quillmar {
namespace {

// One wheel notch in angleDelta units; the pending carry is capped at 100 notches either way.
constexpr int kWheelNotch = 120;

}  // namespace

int clampSliderPosition(int position) {
    return std::clamp(position, 0, kSliderMaxPosition);
}

int brightnessSliderPosition(int brightness) {
    return clampSliderPosition(brightness);
}

// The speed slider runs backwards: speed 0 shows at position 24, speed 24 at 0, and a stored speed
// of 30 is clamped to 24 and shows at position 0.
int speedSliderPosition(int speed) {
    return kSliderMaxPosition - clampSliderPosition(speed);
}

std::uint8_t brightnessOfPosition(int position) {
    return static_cast<std::uint8_t>(clampSliderPosition(position));
}

std::uint8_t speedOfPosition(int position) {
    return static_cast<std::uint8_t>(kSliderMaxPosition - clampSliderPosition(position));
}

int brightnessPicture(int position) {
    return clampSliderPosition(position);
}

int speedPicture(int position) {
    return kSpeedPictureBase + clampSliderPosition(position);
}

std::string sliderPictureFile(int number) {
    return std::to_string(number) + ".bmp";
}

int SliderWheel::turn(int position, int angleDelta) {
    // A change of direction drops what was left over from the other way.
    if ((pending_ > 0 && angleDelta < 0) || (pending_ < 0 && angleDelta > 0)) {
        pending_ = 0;
    }
    // The cap is far beyond the 24 positions, and it keeps very large deltas from overflowing the
    // sum.
    pending_ = std::clamp(pending_ + angleDelta, -100 * kWheelNotch, 100 * kWheelNotch);
    // Division truncates toward zero, so the remainder keeps its sign. Deltas of 200 then 40 give
    // one notch with 80 left, then 80 + 40 = 120 gives one more notch with 0 left.
    const int notches = pending_ / kWheelNotch;
    pending_ -= notches * kWheelNotch;
    return clampSliderPosition(clampSliderPosition(position) - notches);
}

}  // namespace quillmar
