// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Random macro lists encoded into a macro area and decoded back give the same macros, for the
// fields the keyboard stores: actions, cycles and (when they fit) names. Identifiers become
// positions + 1 and the new flag is cleared.
#include <gtest/gtest.h>

#include <random>

#include "macros/macro_area.h"
#include "macros/macro_naming.h"
#include "tests/records/round_trip_keys.h"

namespace quillmar {
namespace {

// Draws lists of 0 to maxMacros macros whose identifiers (1 to 100) may repeat and whose new flags
// vary, since kept renumbers and clears both. Names use characters 1 to 0xFFFF, so never a zero
// unit.
class ListMaker {
public:
    explicit ListMaker(std::uint32_t seed) : random_(seed) {}

    MacroList make(int maxMacros, int maxActions, int maxName) {
        static const std::vector<KeyCode> keys = test::macroKeysKeptByTheKeyboard();
        MacroList list(static_cast<std::size_t>(pick(0, maxMacros)));
        for (MacroBlock& block : list) {
            block.identifier = static_cast<std::uint16_t>(pick(1, 100));
            block.newFlag = static_cast<std::uint16_t>(pick(0, 1));
            block.cycles = static_cast<std::uint8_t>(pick(1, 255));
            const int nameLength = pick(0, maxName);
            for (int c = 0; c < nameLength; ++c) {
                block.name.push_back(static_cast<char16_t>(pick(1, 0xFFFF)));
            }
            block.actions.resize(static_cast<std::size_t>(pick(0, maxActions)));
            for (MacroAction& action : block.actions) {
                // Delays are multiples of 10 up to 0xFFF × 10 = 40950, values the area stores
                // exactly, so they decode back unchanged.
                action.delay = static_cast<std::uint32_t>(pick(0, 0xFFF) * 10);
                action.key =
                    keys[static_cast<std::size_t>(pick(0, static_cast<int>(keys.size()) - 1))];
                action.state = static_cast<std::uint16_t>(pick(0, 1));
            }
        }
        return list;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::mt19937 random_;
};

// The list as the keyboard gives it back.
MacroList kept(MacroList list, bool withNames, std::u16string_view prefix) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i].identifier = static_cast<std::uint16_t>(i + 1);
        list[i].newFlag = 0;
        if (!withNames || list[i].name.empty()) {
            list[i].name = numberedMacroName(prefix, static_cast<std::int64_t>(i + 1));
        }
    }
    return list;
}

void expectRoundTrips(ListMaker& maker, int lists, int maxMacros, int maxActions, int maxName) {
    for (int i = 0; i < lists; ++i) {
        const MacroList list = maker.make(maxMacros, maxActions, maxName);
        // The two lengths set the limits below: the named form exactly at its own length, then the
        // unnamed form exactly at its length.
        const std::size_t withNames = macroAreaLength(list, true);
        const std::size_t withoutNames = macroAreaLength(list, false);
        ASSERT_LE(withNames, kMaxMacroAreaLength);

        const MacroAreaEncoding full = encodeMacroArea(list, static_cast<int>(withNames));
        ASSERT_EQ(full.outcome, MacroAreaOutcome::WithNames);
        ASSERT_EQ(full.area.size(), withNames);
        ASSERT_EQ(decodeMacroArea(full.area, u"Macro"), kept(list, true, u"Macro")) << i;

        const MacroAreaEncoding tight = encodeMacroArea(list, static_cast<int>(withoutNames));
        // The lengths match when every name is empty, as for the empty list, and then the encoder
        // keeps the named form.
        if (withNames == withoutNames) {
            ASSERT_EQ(tight.outcome, MacroAreaOutcome::WithNames);  // no names to drop
        } else {
            ASSERT_EQ(tight.outcome, MacroAreaOutcome::WithoutNames);
            ASSERT_EQ(tight.area.size(), withoutNames);
            ASSERT_EQ(decodeMacroArea(tight.area, u"Macro"), kept(list, false, u"Macro")) << i;
        }
        // Encoding what was decoded gives the same bytes (names aside: empty ones come back as
        // numbered names).
        ASSERT_EQ(writeMacroArea(decodeMacroArea(full.area, u"Macro"), false),
                  writeMacroArea(list, false));
    }
}

TEST(MacroAreaRoundTrip, SmallLists) {
    ListMaker maker(11);
    expectRoundTrips(maker, 300, 8, 20, 12);
}

TEST(MacroAreaRoundTrip, AHundredMacros) {
    ListMaker maker(12);
    expectRoundTrips(maker, 20, 100, 40, 20);
}

TEST(MacroAreaRoundTrip, LongMacrosAndLongNames) {
    ListMaker maker(13);
    // Names of 249 characters and 4000 actions are the longest that encoding keeps, so these lists
    // reach both limits.
    expectRoundTrips(maker, 20, 3, 4000, 249);
}

TEST(MacroAreaRoundTrip, EveryKeptKeyPressedAndReleased) {
    // Each kept key is pressed after 40 ms and released at once in one named macro, so every key's
    // encoding is checked in both states.
    MacroBlock block;
    block.identifier = 1;
    for (const KeyCode key : test::macroKeysKeptByTheKeyboard()) {
        block.actions.push_back({40, key, kMacroPress});
        block.actions.push_back({0, key, kMacroRelease});
    }
    block.name = u"all";
    const MacroList list{block};
    EXPECT_EQ(decodeMacroArea(encodeMacroArea(list, 0xFFFF).area, u"M"), kept(list, true, u"M"));
}

}  // namespace
}  // namespace quillmar
