// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The brightness and speed sliders: positions 0..24, the speed slider showing 24 - speed, and a
// channel picture per position ("0.bmp".."24.bmp" for brightness, "25.bmp".."49.bmp" for speed).
// Values outside the range (a stored brightness or speed above 24, a position the slider did not
// check) are clamped for what is shown; the stored value itself is never rewritten for it.
#pragma once

#include <cstdint>
#include <string>

namespace quillmar {

inline constexpr int kSliderMaxPosition = 24;
inline constexpr int kSpeedPictureBase = 25;

int clampSliderPosition(int position);

// Slider position of a stored value.
int brightnessSliderPosition(int brightness);
int speedSliderPosition(int speed);
// The keyboard's value of a slider position (clamped first).
std::uint8_t brightnessOfPosition(int position);
std::uint8_t speedOfPosition(int position);

// Channel picture numbers of a slider position (clamped first).
int brightnessPicture(int position);
int speedPicture(int position);
// "<number>.bmp"
std::string sliderPictureFile(int number);

// The mouse wheel over a slider: a turn away from the user moves it one position down, a turn
// towards the user one position up. Wheel deltas come in eighths of a degree, 120 to a notch;
// smaller steps (smooth wheels, touchpads) add up until they make a notch.
class SliderWheel {
public:
    // The position after a wheel event; angleDelta > 0 is a turn away from the user.
    int turn(int position, int angleDelta);

private:
    int pending_ = 0;
};

}  // namespace quillmar
