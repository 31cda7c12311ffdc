// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Effect 14's demonstration round by round, multicolour off, colour red (a level shows as its
// red value). Ticks 1..20 light the script rows 0..19; ticks 21..51 the pairs of steps 0..30;
// L was lit last on tick 49 (step 28, pair 12) and is dark after tick 75, so tick 76 moves on
// to the ring, tick 77 puts its source at P (column 11, row 2) and from tick 78 the ring strikes
// the cells at distance 0, 1, 2, ... from P. Left Ctrl (column 0, row 5) is at distance 14: lit
// on tick 92, dark after tick 118; tick 119 starts the rows again, tick 120 is row 0.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "lighting/preview_engine.h"
#include "tests/preview/preview_test_support.h"

namespace quillmar {
namespace {

using namespace preview_test;

struct Seen {
    int key;
    int level;
};

// Levels seen at the given ticks.
const std::map<int, std::vector<Seen>> kScriptRound = {
    // Row 19: 0 and slash; row 18 lit 9 the tick before.
    {20, {{pos::Key0, 225}, {pos::Slash, 225}, {pos::Key9, 195}}},
    // Pair 0 (9, slash); 0 fades.
    {21, {{pos::Key9, 225}, {pos::Slash, 225}, {pos::Key0, 195}}},
    // Pair 1 (0, full stop).
    {22, {{pos::Key0, 225}, {pos::FullStop, 225}, {pos::Key9, 195}}},
    // Step 28: pair 12 (P, L); step 30: pair 14 (semicolon, P).
    {49, {{pos::P, 225}, {pos::L, 225}}},
    {51, {{pos::Semicolon, 225}, {pos::P, 225}, {pos::L, 165}}},
    // L dark after 27 ticks; the script waits for it.
    {74, {{pos::L, 1}}},
    {75, {{pos::L, 0}}},
    // P lit last on tick 51 is dark on tick 77; the ring's first cell is P itself.
    {77, {{pos::P, 0}}},
    {78, {{pos::P, 225}, {pos::O, 0}}},
    {79,
     {{pos::O, 225},
      {pos::LeftBracket, 225},
      {pos::Key0, 225},
      {pos::Semicolon, 225},
      {pos::P, 195}}},
    // Esc is at distance 9 + 2 = 11: tick 89.
    {88, {{pos::Esc, 0}}},
    {89, {{pos::Esc, 225}}},
    {91, {{pos::LeftCtrl, 0}}},
    {92, {{pos::LeftCtrl, 225}}},
    {117, {{pos::LeftCtrl, 1}}},
    {118, {{pos::LeftCtrl, 0}}},
    // Tick 119 only notices that left Ctrl is dark; rows start again on tick 120.
    {119, {{pos::Esc, 0}, {pos::PadEnter, 0}}},
    {120, {{pos::Esc, 225}, {pos::PadEnter, 225}, {pos::F1, 0}}},
    {121, {{pos::F1, 225}, {pos::PadDot, 225}, {pos::Esc, 195}}},
};

TEST(PreviewScript, OneRoundOfEffect14) {
    PreviewEngine engine(std::make_unique<ScriptedRandom>(std::vector<std::uint32_t>{0}));
    engine.restart();
    const int lastTick = kScriptRound.rbegin()->first;
    for (int t = 1; t <= lastTick; ++t) {
        const PreviewFrame& frame = engine.tick(14, false, kRed, 255);
        const auto seen = kScriptRound.find(t);
        if (seen == kScriptRound.end()) {
            continue;
        }
        for (const Seen& s : seen->second) {
            const RgbColour expected{static_cast<std::uint8_t>(s.level), 0, 0};
            EXPECT_EQ(frame.colours[static_cast<std::size_t>(s.key)], expected)
                << "tick " << t << ", matrix position " << s.key;
        }
    }
}

}  // namespace
}  // namespace quillmar
