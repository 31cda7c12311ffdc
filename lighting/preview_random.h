// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the lighting preview's random hues come from. Effects 10 and 13 to 16 give a key that
// flares or is struck a random hue; the engine takes the source as a parameter so that tests can
// script the numbers.
#pragma once

#include <cstdint>
#include <memory>
#include <random>

namespace quillmar {

class PreviewRandom {
public:
    virtual ~PreviewRandom() = default;
    // Any number; the engine reduces it to a hue 0..254.
    virtual std::uint32_t next() = 0;
};

// The default source: a small generator seeded from the clock once, when it is made.
class ClockSeededRandom final : public PreviewRandom {
public:
    ClockSeededRandom();
    std::uint32_t next() override;

private:
    std::minstd_rand generator_;
};

std::unique_ptr<PreviewRandom> makeClockSeededRandom();

}  // namespace quillmar
