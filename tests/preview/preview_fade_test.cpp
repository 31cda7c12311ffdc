// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A struck or flaring key fades by the fade rule, shown at every tick: from 255 it is dark after
// 32 ticks (27 for effect 14) and then stays dark until it is lit again.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lighting/preview_engine.h"
#include "tests/preview/preview_test_support.h"

namespace quillmar {
namespace {

using namespace preview_test;

// Levels shown after each tick, worked out from the rule: at 128 or more -20 (effect 14: -30),
// 64..127 -16 (effect 14: -20), 32..63 -10, 17..31 -5, 1..16 -1. A key shows its level after
// the fade of the tick it was lit in.
struct FadeCase {
    const char* name;
    int effect;
    int key;
    std::vector<int> levels;  // ticks 1, 2, ...
};

const std::vector<FadeCase> kFadeCases = {
    // Effect 10 lets T (twinkle entry 0, spiral index 88) flare on tick 1; it flares again only
    // when the sequence starts over, on tick 36.
    {"TwinkleIsDarkAfter32Ticks", 10, pos::T, {235, 215, 195, 175, 155, 135, 115, 99, 83,
                                               67,  51,  41,  31,  26,  21,  16,  15, 14,
                                               13,  12,  11,  10,  9,   8,   7,   6,  5,
                                               4,   3,   2,   1,   0,   0,   0,   0,  235}},
    // Effect 14 lights Esc in script row 0 on tick 1 and not again before tick 52.
    {"Effect14IsDarkAfter27Ticks", 14, pos::Esc, {225, 195, 165, 135, 105, 85, 65, 45, 35, 25,
                                                  20,  15,  14,  13,  12,  11, 10, 9,  8,  7,
                                                  6,   5,   4,   3,   2,   1,  0,  0,  0,  0}},
};

class PreviewFade : public ::testing::TestWithParam<FadeCase> {};

TEST_P(PreviewFade, LevelsTickByTick) {
    const FadeCase& c = GetParam();
    PreviewEngine engine(std::make_unique<ScriptedRandom>(std::vector<std::uint32_t>{0}));
    for (std::size_t t = 0; t < c.levels.size(); ++t) {
        const PreviewFrame& frame = engine.tick(c.effect, false, kRed, 255);
        const RgbColour expected{static_cast<std::uint8_t>(c.levels[t]), 0, 0};
        EXPECT_EQ(frame.colours[static_cast<std::size_t>(c.key)], expected) << "tick " << t + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, PreviewFade, ::testing::ValuesIn(kFadeCases),
                         [](const ::testing::TestParamInfo<FadeCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace quillmar
