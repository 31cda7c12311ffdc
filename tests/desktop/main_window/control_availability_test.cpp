// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Which main-window controls can be used, by control id: a control is enabled only while no
// reason to disable it holds.
#include "desktop/main_window/control_availability.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "desktop/main_window/main_window_ids.h"

namespace quillmar {
namespace {

// Raw control ids used by number; 1010 through 1013 are the four ids that layer 1 disables in the
// first test, and 1044 is the key that the last test marks unplaced.
constexpr int kF1 = 1010;
constexpr int kF4 = 1013;
constexpr int kD1 = 1016;
constexpr int kD6 = 1021;
constexpr int kKeyQ = 1044;

// Each case starts from a fresh object, checks that every id in its disabled list is enabled,
// applies one reason, and then checks both lists. This shows the reason alone disabled those ids
// and reached no further.
TEST(ControlAvailability, EachReasonDisablesItsControlsAndOnlyThose) {
    struct Case {
        const char* reason;
        void (*apply)(ControlAvailability&);
        std::vector<int> disabled;
        std::vector<int> untouched;
    };
    // The layer 1 case lists 1011 and 1012 between kF1 and kF4, so the ids 1010 to 1013 go off
    // together while 1014 next to them stays enabled.
    const Case cases[] = {
        {"a keyboard job runs",
         [](ControlAvailability& a) { a.setBusy(true); },
         {IDOK_CONTROL, kIdProfiles, kIdProfile1, kIdProfile3, kIdDefault, kIdMenu, kIdReport1,
          kIdReport4},
         {kF1, kIdHelp, kIdClose, kIdSwitch, kKeyQ}},
        {"no editable profile",
         [](ControlAvailability& a) { a.setNoProfile(true); },
         {kIdDefault, kIdReport1, kIdReport2, kIdReport3, kIdReport4},
         {kIdProfile1, kIdProfile2, kIdProfile3, kIdProfiles, kIdMenu, IDOK_CONTROL, kF1}},
        {"layer 1",
         [](ControlAvailability& a) { a.setFlip(1); },
         {kF1, 1011, 1012, kF4},
         {1014, kIdFlip1, kIdFlip2, kIdReport1}},
        {"a missing skin key",
         [](ControlAvailability& a) { a.markUnplaced(kIdReport2); },
         {kIdReport2},
         {kIdReport1, kIdReport3}},
    };
    for (const Case& c : cases) {
        ControlAvailability availability;
        availability.setApplyPending(true);
        // Without this check, an id that is disabled from the start would pass the check after
        // apply without the reason doing anything.
        for (const int id : c.disabled) {
            EXPECT_TRUE(availability.enabled(id)) << c.reason << " " << id;
        }
        c.apply(availability);
        for (const int id : c.disabled) {
            EXPECT_FALSE(availability.enabled(id)) << c.reason << " " << id;
        }
        for (const int id : c.untouched) {
            EXPECT_TRUE(availability.enabled(id)) << c.reason << " " << id;
        }
    }
}

// Reasons add up: clearing one reason, here the busy job, must leave on every control that another
// reason still disables.
TEST(ControlAvailability, TheEndOfAJobDoesNotEnableWhatAnotherReasonDisables) {
    ControlAvailability availability;
    availability.markUnplaced(kIdReport3);
    availability.setNoProfile(true);
    availability.setBusy(true);
    availability.setBusy(false);
    EXPECT_FALSE(availability.enabled(kIdReport3)) << "the skin has no place for it";
    EXPECT_FALSE(availability.enabled(kIdReport1)) << "still no editable profile";
    EXPECT_FALSE(availability.enabled(kIdDefault));
    // The profile buttons stay usable under no editable profile, because choosing one is how that
    // state ends.
    EXPECT_TRUE(availability.enabled(kIdProfile1)) << "choosing a profile ends the state";
    availability.setNoProfile(false);
    EXPECT_TRUE(availability.enabled(kIdReport1));
    EXPECT_FALSE(availability.enabled(kIdReport3));
    // An unplaced F key stays disabled whatever the layer.
    availability.markUnplaced(kF1);
    // Moving to layer 1 and back to 0 clears only the layer reason. The unplaced mark on kF1
    // stays, while kF4, which had no other reason, is enabled again.
    availability.setFlip(1);
    availability.setFlip(0);
    EXPECT_FALSE(availability.enabled(kF1));
    EXPECT_TRUE(availability.enabled(kF4));
}

// Indicator-only ids stay disabled under both layers, and isIndicatorOnly agrees for each of them.
// It is false for kF1 and kIdFlip1, which the layer case leaves clickable.
TEST(ControlAvailability, IndicatorsAndTheDKeysAreNeverEnabled) {
    ControlAvailability availability;
    for (const int flip : {0, 1}) {
        availability.setFlip(flip);
        for (const int id : std::initializer_list<int>{kIdLockCaps, kIdLockNum, kIdLockScroll,
                                                       kIdLockAb, kIdFlip0, kIdVersion, kD1, kD6}) {
            EXPECT_FALSE(availability.enabled(id)) << flip << " " << id;
            EXPECT_TRUE(isIndicatorOnly(id)) << id;
        }
    }
    EXPECT_FALSE(isIndicatorOnly(kF1));
    EXPECT_FALSE(isIndicatorOnly(kIdFlip1));
}

TEST(ControlAvailability, ApplyFollowsTheUnappliedEditsAndStatesCoverEveryRule) {
    ControlAvailability availability;
    // Apply is the one control shown here that is off on a fresh object; it follows
    // setApplyPending.
    EXPECT_FALSE(availability.enabled(kIdApply));
    availability.setApplyPending(true);
    EXPECT_TRUE(availability.enabled(kIdApply));

    availability.markUnplaced(kKeyQ);
    const std::vector<ControlState> states = availability.states();
    // A missing id gives nullopt rather than false, so "no rule for this key" can be told apart
    // from "disabled".
    auto stateOf = [&](int id) -> std::optional<bool> {
        for (const ControlState& state : states) {
            if (state.controlId == id) {
                return state.enabled;
            }
        }
        return std::nullopt;
    };
    EXPECT_EQ(stateOf(kKeyQ), false);
    EXPECT_EQ(stateOf(kIdApply), true);
    EXPECT_EQ(stateOf(kIdReport1), true);
    EXPECT_EQ(stateOf(kD1), false);
    EXPECT_EQ(stateOf(kIdLockCaps), false);
    EXPECT_EQ(stateOf(kF1), true);
    // 1045, one past the unplaced key, has no entry in states() at all.
    EXPECT_EQ(stateOf(1044 + 1), std::nullopt) << "keys without a rule are left alone";
    // states() must come out in ascending controlId order.
    EXPECT_TRUE(std::is_sorted(
        states.begin(), states.end(),
        [](const ControlState& a, const ControlState& b) { return a.controlId < b.controlId; }));
}

}  // namespace
}  // namespace quillmar
