// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a restart starts over and what it keeps, and effects reached without one (the keyboard's
// own shortcuts change the effect without the window's effect change).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "lighting/preview_engine.h"
#include "tests/preview/preview_test_support.h"

namespace quillmar {
namespace {

using namespace preview_test;

class PreviewRestart : public ::testing::Test {
protected:
    const PreviewFrame& run(int effect, int ticks, std::uint8_t direction = 255) {
        return tickTimes(engine_, ticks, effect, false, kRed, direction);
    }

    PreviewEngine engine_{std::make_unique<ScriptedRandom>(std::vector<std::uint32_t>{0})};
};

TEST_F(PreviewRestart, ANewEngineStartsWithARestart) {
    EXPECT_TRUE(engine_.restartPending());
    run(4, 1);
    EXPECT_FALSE(engine_.restartPending());
    engine_.restart();
    EXPECT_TRUE(engine_.restartPending());
}

TEST_F(PreviewRestart, PatternPhasesGoOn) {
    run(4, 2);  // phase 4
    engine_.restart();
    // Phase 6: R(6) = (255, 18, 0).
    expectFrame(run(4, 1), everyKey({255, 18, 0}));
}

TEST_F(PreviewRestart, RainStartsOver) {
    run(15, 5);
    engine_.restart();
    // As right after a restart: drops in columns 10, 13, 16 of row 0, every other key dark.
    expectFrame(run(15, 1), with(everyKey(kBlack), {pos::F7, pos::F10, pos::Print}, {235, 0, 0}));
}

TEST_F(PreviewRestart, TheBouncingRingStartsOver) {
    run(16, 10);
    engine_.restart();
    expectFrame(run(16, 1), everyKey(kBlack));
    expectFrame(run(16, 1), with(everyKey(kBlack), {pos::Esc, pos::Grave}, {235, 0, 0}));
}

TEST_F(PreviewRestart, Effect13KeepsItsRingsAndStartsOncePerRun) {
    run(13, 2);
    engine_.restart();
    run(4, 5);
    // The ring from below column 9 goes on at distance 2: comma (9, 4) and right Alt (10, 5);
    // no second first source.
    expectFrame(run(13, 1), with(everyKey(kBlack), {pos::Comma, pos::RightAlt}, {235, 0, 0}));
}

TEST_F(PreviewRestart, RainAfterTheDiagonalWaveWithoutARestart) {
    run(18, 50);  // the shared step counter is now 100
    // Columns (100 + 7) mod 23 = 15, then 18, 21, 24 - 23 = 1: only (18, 0) holds a key, Pause.
    expectFrame(run(15, 1), with(everyKey(kBlack), {pos::Pause}, {235, 0, 0}));
}

TEST_F(PreviewRestart, Effect14AfterTheDiagonalWaveWithoutARestart) {
    run(18, 50);  // the shared step counter is now 100, past the script's last row
    // The sweep ends at once; the next tick lights pair 0, 9 and slash.
    expectFrame(run(14, 1), everyKey(kBlack));
    expectFrame(run(14, 1), with(everyKey(kBlack), {pos::Key9, pos::Slash}, {225, 0, 0}));
}

}  // namespace
}  // namespace quillmar
