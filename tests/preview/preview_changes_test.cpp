// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The frame names the positions the window has to repaint: only those whose frame looks
// different after the tick.
#include <gtest/gtest.h>

#include <bitset>
#include <cstdint>
#include <vector>

#include "lighting/preview_engine.h"
#include "tests/preview/preview_test_support.h"

namespace quillmar {
namespace {

using namespace preview_test;

constexpr std::size_t kKeyCount = 105;

std::bitset<kPreviewPositionCount> positions(std::initializer_list<int> list) {
    std::bitset<kPreviewPositionCount> set;
    for (const int p : list) {
        set.set(static_cast<std::size_t>(p));
    }
    return set;
}

std::bitset<kPreviewPositionCount> keyPositions() {
    std::bitset<kPreviewPositionCount> set;
    for (const int p : previewKeyPositions()) {
        set.set(static_cast<std::size_t>(p));
    }
    return set;
}

class PreviewChanges : public ::testing::Test {
protected:
    const PreviewFrame& tick(int effect, bool multicolour = false) {
        return engine_.tick(effect, multicolour, kRed, 255);
    }

    PreviewEngine engine_{std::make_unique<ScriptedRandom>(std::vector<std::uint32_t>{0})};
};

TEST_F(PreviewChanges, AClearingEffectRepaintsOnlyOnce) {
    EXPECT_TRUE(tick(9).changed.all());  // nothing shown is known yet: all 126 positions
    for (int t = 0; t < 3; ++t) {
        const PreviewFrame& frame = tick(9);
        EXPECT_TRUE(frame.clearAll);
        EXPECT_TRUE(frame.changed.none());
    }
}

TEST_F(PreviewChanges, FramesTheWindowClearedNeedNoClearing) {
    engine_.noteFramesCleared();
    const PreviewFrame& frame = tick(7);
    EXPECT_TRUE(frame.clearAll);
    EXPECT_TRUE(frame.changed.none());
}

TEST_F(PreviewChanges, StillColoursRepaintOnlyOnce) {
    EXPECT_EQ(tick(6, true).changed, keyPositions());
    EXPECT_TRUE(tick(6, true).changed.none());
    EXPECT_TRUE(tick(6, false).changed.count() == kKeyCount);  // every key turns red
    EXPECT_TRUE(tick(6, false).changed.none());
}

TEST_F(PreviewChanges, TheWindowsOwnFramesAreRepaintedOver) {
    tick(6, true);
    engine_.forgetShownFrames();
    EXPECT_EQ(tick(6, true).changed, keyPositions());
}

// The keys are shown at the record's brightness: a new brightness repaints every key once, and
// brightness 0 is dark.
TEST_F(PreviewChanges, TheColoursFollowTheBrightness) {
    struct Case {
        int brightness;
        RgbColour shown;
    };
    const Case cases[] = {
        {24, {255, 0, 0}}, {12, {127, 0, 0}}, {1, {10, 0, 0}}, {0, {0, 0, 0}}, {30, {255, 0, 0}}};
    for (const Case& c : cases) {
        const PreviewFrame& first = engine_.tick(6, false, kRed, 255, c.brightness);
        const std::size_t repainted = first.changed.count();
        const std::optional<RgbColour> q = first.colours[43];
        ASSERT_TRUE(q.has_value()) << c.brightness;
        EXPECT_EQ(*q, c.shown) << c.brightness;
        EXPECT_EQ(repainted, kKeyCount) << c.brightness;  // above 24 counts as 24
        EXPECT_TRUE(engine_.tick(6, false, kRed, 255, c.brightness).changed.none()) << c.brightness;
    }
}

TEST_F(PreviewChanges, TheUserModeRepaintsNothing) {
    for (int t = 0; t < 3; ++t) {
        const PreviewFrame& frame = tick(20);
        EXPECT_FALSE(frame.clearAll);
        EXPECT_TRUE(frame.changed.none());
    }
}

TEST_F(PreviewChanges, AColourCycleRepaintsEveryKeyEveryTick) {
    tick(4);
    EXPECT_EQ(tick(4).changed, keyPositions());
}

TEST_F(PreviewChanges, SwitchingBetweenClearingAndColouring) {
    EXPECT_EQ(tick(6).changed, keyPositions());
    EXPECT_TRUE(tick(9).changed.all());  // the 105 coloured keys and the 21 never known
    EXPECT_EQ(tick(6).changed, keyPositions());
    EXPECT_EQ(tick(9).changed, keyPositions());
}

TEST_F(PreviewChanges, RainRepaintsOnlyTheKeysWhoseLevelMoved) {
    engine_.noteFramesCleared();
    EXPECT_EQ(tick(15).changed, keyPositions());  // every key gets a (mostly black) frame
    // Second tick: seven keys lit, the first three drops fade; the rest stays black.
    EXPECT_EQ(tick(15).changed,
              positions({pos::F1, pos::F4, pos::F6, pos::Key9, pos::Equals, pos::Insert,
                         pos::RightAlt, pos::F7, pos::F10, pos::Print}));
}

TEST_F(PreviewChanges, ChangedPositionsWithoutColourAreClearedOnes) {
    tick(4);
    const PreviewFrame& frame = tick(17);
    for (std::size_t p = 0; p < frame.changed.size(); ++p) {
        if (frame.changed.test(p)) {
            EXPECT_FALSE(frame.colours[p].has_value()) << p;
        }
    }
    EXPECT_TRUE(frame.clearAll);
}

}  // namespace
}  // namespace quillmar
