// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard's profile following the focused application, over the window's logic and the
// simulated keyboard: the decisions, and switches that wait for unapplied edits.
#include <gtest/gtest.h>

#include "config/language.h"
#include "desktop/app_profiles/focus_follower.h"
#include "desktop/main_window/key_map.h"
#include "tests/desktop/main_window/window_fixture.h"

namespace quillmar::testing {
namespace {

// Only the instance name is set; every other field keeps its default, so ownWindow is false.
FocusedApplication app(std::string instance) {
    FocusedApplication focused;
    focused.instance = std::move(instance);
    return focused;
}

FocusedApplication ownWindow() {
    FocusedApplication focused = app("quillmar");
    focused.ownWindow = true;
    return focused;
}

// The rule set used throughout: xclock goes to profile 2 and any other application to the default,
// profile 0.
ApplicationProfiles clockOnTwoElseZero() {
    ApplicationProfiles profiles;
    profiles.set("xclock", 2);
    profiles.defaultProfile = 0;
    return profiles;
}

TEST(FocusDecision, SwitchesOnlyWhenARuleOrTheDefaultNamesAnotherProfile) {
    const ApplicationProfiles profiles = clockOnTwoElseZero();
    ApplicationProfiles noDefault = profiles;
    noDefault.defaultProfile.reset();
    struct Case {
        const ApplicationProfiles& profiles;
        FocusedApplication focused;
        int active;
        bool mustWait;
        FocusDecision decision;
        const char* why;
    };
    // A value-initialised FocusDecision means no action. An active profile of -1 stands for one
    // not read yet, and it still leads to a switch.
    const Case cases[] = {
        {profiles, app("xclock"), 0, false, {FocusAction::Switch, 2}, "its rule"},
        {profiles, app("xclock"), 2, false, {}, "already on its profile: nothing is written"},
        {profiles, app("xterm"), 2, false, {FocusAction::Switch, 0}, "the default"},
        {noDefault, app("xterm"), 2, false, {}, "no default: the profile is left alone"},
        {profiles, ownWindow(), 0, false, {}, "the program's own window"},
        {profiles, app("xclock"), 0, true, {FocusAction::Wait, 2}, "unapplied edits: it waits"},
        {profiles, app("xclock"), -1, false, {FocusAction::Switch, 2}, "profile not known yet"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decideFocusSwitch(c.profiles, c.focused, c.active, c.mustWait), c.decision)
            << c.why;
    }
}

class FocusFollow : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test starts with the keyboard on profile 0 and the rules installed; settle()
        // finishes the work queued so far.
        f.keyboardOnProfile(0);
        f.controller.focus().setProfiles(clockOnTwoElseZero());
        f.settle();
    }
    int simProfile() { return f.link.keyboard.memory().deviceInfo[kDeviceInfoActiveProfile]; }
    // focus() settles after the change, so any switch job it starts has run before the test checks
    // anything.
    void focus(const FocusedApplication& focused) {
        f.controller.focus().focusChanged(focused);
        f.settle();
    }
    // An unapplied edit, as a mark toggled in the window.
    void editSomething() {
        // Mark mode on, a click on the first key of the main table, then mark mode off: this
        // leaves one unapplied edit. The assert stops a wait test from passing with nothing
        // pending.
        f.controller.onMarkSwitch();
        f.controller.onKeyClick(mainKeyTable().front().controlId);
        f.controller.onMarkSwitch();
        ASSERT_TRUE(f.controller.activity().settingsDirty());
    }

    WindowFixture f;
};

TEST_F(FocusFollow, TheKeyboardFollowsTheFocusButNotTheProgramsOwnWindows) {
    focus(app("xclock"));
    EXPECT_EQ(simProfile(), 2);
    EXPECT_EQ(f.view.profileChecked, 2) << "the window's profile buttons follow";
    focus(ownWindow());
    EXPECT_EQ(simProfile(), 2);
    // xlogo has no rule, so it takes the default 0. xterm then finds the keyboard already on 0,
    // which is why nothing is sent.
    focus(app("xlogo"));
    EXPECT_EQ(simProfile(), 0);
    // Already on it: nothing is sent.
    f.link.keyboard.trace().clear();
    focus(app("xterm"));
    EXPECT_TRUE(f.sent().empty());
}

TEST_F(FocusFollow, ASwitchWaitsForUnappliedEditsAndTheWindowSaysWhy) {
    editSomething();
    focus(app("xclock"));
    EXPECT_EQ(simProfile(), 0) << "a switch would drop the edit";
    EXPECT_EQ(f.controller.focus().waiting(), 2);
    ASSERT_FALSE(f.view.notes.empty());
    // The note counts profiles from one, so the waiting profile 2 reads as "Profile 3".
    EXPECT_EQ(f.view.notes.back(),
              "Profile 3 of the focused application waits for your changes: apply them or "
              "undo them first.");
    EXPECT_TRUE(f.prompter.questions.empty()) << "no question pops up for a focus change";

    // Applying clears the unapplied edit. The waiting switch then runs, and waiting() reports
    // nothing.
    f.controller.onApply();
    f.settle();
    EXPECT_EQ(simProfile(), 2) << "the switch ran once the edit was applied";
    EXPECT_FALSE(f.controller.focus().waiting());

    // Undoing the edit also ends the wait.
    editSomething();
    // xterm wants 0 while the keyboard is on 2, so the switch waits until undo drops the edit.
    focus(app("xterm"));
    EXPECT_EQ(simProfile(), 2);
    ASSERT_TRUE(f.controller.undo());
    f.settle();
    EXPECT_EQ(simProfile(), 0);
}

// A switch the keyboard refuses is said as a failure, never shown as done.
TEST_F(FocusFollow, ASwitchTheKeyboardRefusesIsNotShownAsDone) {
    // The fault plan stays in place through focus(), which settles, so the switch meets failing
    // writes. Clearing the plan and settling again shows the keyboard is still on 0.
    sim::FaultPlan plan;
    plan.failWrites = 100;
    f.link.keyboard.setFaultPlan(plan);
    focus(app("xclock"));
    f.link.keyboard.setFaultPlan({});
    f.settle();
    EXPECT_EQ(simProfile(), 0);
    ASSERT_FALSE(f.view.notes.empty());
    EXPECT_EQ(f.view.notes.back(), text("MAIN_NOTE_PROFILE_FAILED"));
    EXPECT_NE(f.view.profileChecked, 2) << "the refused profile is never shown as the active one";
}

TEST_F(FocusFollow, AnOpenKeyDialogMakesTheSwitchWaitWithoutAMessageBox) {
    // A nonzero keyAssignmentOpen makes the switch wait without a message box. reconsider()
    // decides again once the dialog is closed.
    f.view.keyAssignmentOpen = 1;
    focus(app("xclock"));
    EXPECT_EQ(simProfile(), 0);
    EXPECT_TRUE(f.prompter.messages.empty());
    f.view.keyAssignmentOpen = 0;
    f.controller.focus().reconsider();
    f.settle();
    EXPECT_EQ(simProfile(), 2);
}

TEST_F(FocusFollow, ChangedRulesAreFollowedAtOnceAndFollowingCanBeTurnedOff) {
    focus(app("xlogo"));
    ApplicationProfiles rules = clockOnTwoElseZero();
    rules.set("xlogo", 1);
    // New rules apply at once to the application that already has focus: xlogo now goes to profile
    // 1.
    f.controller.focus().setProfiles(rules);
    f.settle();
    EXPECT_EQ(simProfile(), 1) << "the focused application's new rule";
    // With following off, a later focus change leaves the keyboard on profile 1.
    rules.following = false;
    f.controller.focus().setProfiles(rules);
    focus(app("xclock"));
    EXPECT_EQ(simProfile(), 1);
}

}  // namespace
}  // namespace quillmar::testing
