// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard worker, the busy indicator, the click dispatch and the key display: the parts of
// the window logic that need no keyboard.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <set>

#include "desktop/main_window/busy_indicator.h"
#include "desktop/main_window/flip_setting.h"
#include "desktop/main_window/key_click.h"
#include "desktop/main_window/key_display.h"
#include "desktop/main_window/key_map.h"
#include "desktop/session/keyboard_worker.h"
#include "keys/key_names.h"
#include "keys/media_keys.h"
#include "lighting/key_colour_keys.h"
#include "tests/desktop/main_window/window_fixture.h"

namespace quillmar::testing {
namespace {

// The worker posts its completions to `link`, which the test pumps on its own thread; busyChanges
// records each change of the busy state.
struct WorkerRig {
    PumpedUiThread link;
    KeyboardWorker worker{link};
    std::vector<bool> busyChanges;

    WorkerRig() {
        worker.setBusyHandler([this](bool busy) { busyChanges.push_back(busy); });
        worker.start();
    }
    void settle() {
        while (worker.busy()) {
            // Each completion is posted as it finishes; a false means one did not arrive within
            // the default bound.
            ASSERT_TRUE(link.runNext());  // the worker's completions, posted to this thread
        }
    }
};

TEST(KeyboardWorker, RunsJobsInOrderAndTheirCompletionsOnTheCallingThread) {
    WorkerRig rig;
    std::vector<int> ran;
    std::vector<int> completed;
    std::mutex mutex;
    // Jobs must run off this thread and completions on it; the ids are compared inside the
    // lambdas.
    const auto caller = std::this_thread::get_id();
    for (int i = 0; i < 5; ++i) {
        rig.worker.submit(
            "job",
            [&, i](std::stop_token) {
                // The lock guards ran against this test thread, which reads it after settle.
                std::lock_guard lock(mutex);
                EXPECT_NE(std::this_thread::get_id(), caller);
                ran.push_back(i);
                return i * 10;
            },
            [&, i](int result) {
                EXPECT_EQ(std::this_thread::get_id(), caller);
                EXPECT_EQ(result, i * 10);
                completed.push_back(i);
            });
    }
    rig.settle();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(completed, (std::vector<int>{0, 1, 2, 3, 4}));
    // Busy is reported once for the whole batch, not for each job: true at the first submit, false
    // after the last completion.
    EXPECT_EQ(rig.busyChanges, (std::vector<bool>{true, false}));
}

TEST(KeyboardWorker, AJobSubmittedByACompletionKeepsItBusy) {
    WorkerRig rig;
    int second = 0;
    rig.worker.submit(
        "first", [](std::stop_token) { return 1; },
        [&](int) {
            // A job submitted from a completion starts before the worker goes idle, so busy stays
            // on and the changes are still one true and one false.
            rig.worker.submit(
                "second", [](std::stop_token) { return 2; }, [&](int result) { second = result; });
        });
    rig.settle();
    EXPECT_EQ(second, 2);
    EXPECT_EQ(rig.busyChanges, (std::vector<bool>{true, false}));
}

TEST(KeyboardWorker, StopEndsAWaitingJobDropsTheQueueAndRunsNoCompletion) {
    WorkerRig rig;
    std::atomic<bool> started{false};
    std::atomic<bool> sawStop{false};
    bool completed = false;
    bool secondRan = false;
    rig.worker.submit(
        "waits for the keyboard",
        [&](std::stop_token stop) {
            started = true;
            std::mutex mutex;
            std::condition_variable_any wake;
            std::unique_lock lock(mutex);
            // The predicate is never true, so only a stop request through the token ends this
            // wait.
            wake.wait(lock, stop, [] { return false; });
            sawStop = stop.stop_requested();
            return 0;
        },
        [&](int) { completed = true; });
    rig.worker.submit("queued", [&](std::stop_token) {
        secondRan = true;
        return 0;
    });
    // Spins until the first job is running, so the stop hits a job in progress and not one still
    // queued.
    while (!started) {
        std::this_thread::yield();
    }
    rig.worker.requestStop();
    rig.worker.join();
    // Delivers whatever the stop left behind; the checks below expect that no completion ran and
    // the queued job never started.
    rig.worker.deliverCompletions();
    EXPECT_TRUE(sawStop);
    EXPECT_FALSE(secondRan);
    EXPECT_FALSE(completed);
    // After the stop, submit refuses the job and returns 0.
    EXPECT_EQ(rig.worker.submit("late", [](std::stop_token) { return 0; }), 0U);
}

TEST(BusyIndicator, ShowsTheTenFramesInTurnAndCarriesOnAfterAPause) {
    BusyIndicator indicator;
    // begin returns true when it shows the indicator. Twelve ticks with work still running cycle
    // the ten frames and wrap back to 0 and 1.
    EXPECT_TRUE(indicator.begin());
    std::vector<int> frames;
    for (int i = 0; i < 12; ++i) {
        frames.push_back(indicator.tick(true).frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}));
    EXPECT_TRUE(indicator.tick(false).hide);
    EXPECT_FALSE(indicator.visible());
    // The next phase starts with the frame after the last one shown.
    EXPECT_TRUE(indicator.begin());
    EXPECT_EQ(indicator.tick(false).frame, 2);
    EXPECT_EQ(indicator.tick(false).frame, 3);
    EXPECT_TRUE(indicator.tick(false).hide);
}

TEST(BusyIndicator, AQuickJobStillShowsItForTwoTicks) {
    BusyIndicator indicator;
    ASSERT_TRUE(indicator.begin());
    EXPECT_GE(indicator.tick(false).frame, 0);
    EXPECT_GE(indicator.tick(false).frame, 0);
    EXPECT_TRUE(indicator.tick(false).hide);
    // A second job while it is still shown keeps it and starts the count again.
    ASSERT_TRUE(indicator.begin());
    indicator.tick(false);
    EXPECT_FALSE(indicator.begin());
    EXPECT_FALSE(indicator.tick(false).hide);
    EXPECT_FALSE(indicator.tick(false).hide);
    EXPECT_TRUE(indicator.tick(false).hide);
}

// One row of the dispatch table: the clicked button, the two window modes, and the decision
// expected for them.
struct ClickCase {
    int controlId;
    bool lightingOn;
    bool markMode;
    KeyClickDecision expected;
};

using Action = KeyClickDecision::Action;

// Each expected decision holds the action, a matrix position, a mark slot and the dialog request.
// For example, Q (1044) paints matrix position 43 when the lighting is on, and in mark mode it
// toggles slot 16 with key index 0x10.
TEST(KeyClick, DispatchTable) {
    const ClickCase cases[] = {
        // Q, Right Ctrl, G3 and G9 open the dialog with what it needs; the Macros button opens
        // the macro editor without a key, in every mode.
        {1044, false, false, {Action::OpenAssignment, 0, 0, {0x10, 0, 1044, false}}},
        {1089, false, false, {Action::OpenAssignment, 0, 0, {0x9D, 0, 1089, false}}},
        {1002, false, false, {Action::OpenAssignment, 0, 0, {258, 0, 1002, false}}},
        {1007, false, false, {Action::OpenAssignment, 0, 0, {kNoKeyIndex, 0, 1007, true}}},
        {1007, true, true, {Action::OpenAssignment, 0, 0, {kNoKeyIndex, 0, 1007, true}}},
        {1143, false, false, {Action::OpenAssignment, 0, 0, {264, 0, 1143, true}}},
        // Fn, the D keys and unknown ids do nothing while the lighting is off.
        {1174, false, false, {}},
        {1016, false, false, {}},
        {1057, false, false, {}},
        {1006, false, true, {}},
        // With the lighting on the keys are coloured by matrix position; G keys still open.
        {1044, true, false, {Action::PaintKey, 43, 0, {}}},
        {1174, true, true, {Action::PaintKey, 110, 0, {}}},
        {1016, true, false, {Action::PaintKey, 0, 0, {}}},
        {1002, true, false, {Action::OpenAssignment, 0, 0, {258, 0, 1002, false}}},
        // Key marking: the mark of the key's table position, G keys in slots 0..8.
        {1044, false, true, {Action::ToggleMark, 0, 16, {0x10, 0, 1044, false}}},
        {1000, false, true, {Action::ToggleMark, 0, 0, {256, 0, 1000, false}}},
        {1199, false, true, {Action::ToggleMark, 0, 104, {0x56, 0, 1199, false}}},
    };
    for (const ClickCase& c : cases) {
        // The streamed id and modes name the row that failed.
        EXPECT_EQ(decideKeyClick(c.controlId, c.lightingOn, c.markMode), c.expected)
            << c.controlId << " lighting " << c.lightingOn << " marking " << c.markMode;
    }
}

TEST(KeyDisplay, TheKeycapsSayWhatTheKeysDo) {
    EnglishTexts english;
    // Fills in only type and value; the other fields keep their defaults.
    const auto recordOf = [](KeyFunctionType type, std::int32_t value) {
        KeyFunctionRecord record;
        record.type = type;
        record.value = value;
        return record;
    };
    struct Case {
        KeyFunctionRecord record;
        std::string caption;
    };
    const Case cases[] = {
        {recordOf(KeyFunctionType::Default, 0), ""},
        {recordOf(KeyFunctionType::SingleKey, 0x01D), "\u2192 Left Ctrl"},
        {recordOf(KeyFunctionType::SingleKey, 0x171), "\u2192 " + keyName(0x171)},
        {recordOf(KeyFunctionType::Macro, 7), "M: Greeting"},
        {recordOf(KeyFunctionType::Macro, 9), "M: ?"},  // a macro that is gone
        {recordOf(KeyFunctionType::Media, 0), "\u266A " + keyName(kMediaKeys[0].code)},
        {recordOf(KeyFunctionType::FunctionKey, 2), "Backlight"},
        {recordOf(KeyFunctionType::FunctionKey, 11), "?"},
        {recordOf(KeyFunctionType::Disabled, 0), "Off"},
    };
    for (const Case& c : cases) {
        // A fresh image per case, with one macro named Greeting that has identifier 7, so the
        // macro case finds its name.
        ImageContent image = defaultImageContent();
        MacroBlock greeting;
        greeting.identifier = 7;
        greeting.name = u"Greeting";
        image.macros = {greeting};
        // Block 1 is profile 1 and key index 0x10 is Q, whose button is 1044. Profile 3 reads the
        // same image but shows plain keys.
        image.setRecord(1, 0x10, c.record);  // Q in profile 1
        const auto q = [](const std::vector<KeyLook>& looks) {
            return *std::find_if(looks.begin(), looks.end(),
                                 [](const KeyLook& look) { return look.controlId == 1044; });
        };
        EXPECT_EQ(q(keyDisplay(image, 1)).caption, c.caption);
        EXPECT_EQ(q(keyDisplay(image, 3)).caption, "") << "no profile: plain keys";
    }
}

TEST(KeyDisplay, ShowsOnlyTheBlocksOfProfilesZeroToTwo) {
    EnglishTexts english;
    ImageContent image = defaultImageContent();
    KeyFunctionRecord disabled;
    disabled.type = KeyFunctionType::Disabled;
    for (std::size_t block = 0; block < 4; ++block) {
        // Disables Q in all four blocks, so any profile whose block is shown gives Q a lit look.
        image.setRecord(block, 0x10, disabled);
    }
    for (const int profile : {0, 1, 2}) {
        const std::vector<KeyLook> looks = keyDisplay(image, profile);
        // 9 + 105 looks: the nine G keys plus the 105 buttons of the main key table.
        ASSERT_EQ(looks.size(), 9U + 105U);
        const auto q = std::find_if(looks.begin(), looks.end(),
                                    [](const KeyLook& look) { return look.controlId == 1044; });
        EXPECT_TRUE(q->lit);
        EXPECT_NE(q->tooltip, "Q");
    }
    for (const int profile : {-1, 3, 7}) {
        for (const KeyLook& look : keyDisplay(image, profile)) {
            EXPECT_FALSE(look.lit);
            EXPECT_EQ(look.tooltip, keyButtonName(look.controlId));
        }
        // For a profile outside 0..2, marking and resetting refuse and change nothing, so block
        // 3's Disabled record survives.
        EXPECT_FALSE(toggleMark(image, profile, 16));
        EXPECT_FALSE(resetKeyRecords(image, profile));
        for (const KeyMark& mark : keyMarks(image, profile)) {
            EXPECT_FALSE(mark.marked);
        }
    }
    EXPECT_EQ(image.record(3, 0x10).type, KeyFunctionType::Disabled);
    // Slot 512 is out of range for profile 0, so toggleMark refuses it.
    EXPECT_FALSE(toggleMark(image, 0, 512));
}

TEST(KeyMap, ButtonsAreNamedByTheirKeys) {
    EnglishTexts english;
    EXPECT_EQ(keyButtonName(1069), "Caps Lock");
    EXPECT_EQ(keyButtonName(1000), "G1");
    EXPECT_EQ(keyButtonName(1143), "G9");
    EXPECT_EQ(keyButtonName(1174), "Fn");
    EXPECT_EQ(keyButtonName(1021), "D6");
    EXPECT_FALSE(keyButtonName(1044).empty());
    // 1006 has no key behind it, so its name is empty; every button in the main table has a name.
    EXPECT_EQ(keyButtonName(1006), "");
    for (const KeyButtonEntry& entry : mainKeyTable()) {
        EXPECT_FALSE(keyButtonName(entry.controlId).empty()) << entry.controlId;
    }
}

TEST(KeyMap, TakesItsMatrixPositionsFromTheLightingKeyTable) {
    // The keyboard map and the key colours name the same 105 buttons; each key's position is the
    // one the per-key colours use, so a click colours the key that was clicked.
    std::set<int> mapIds;
    for (const KeyButtonEntry& entry : mainKeyTable()) {
        mapIds.insert(entry.controlId);
        const std::optional<int> position = keyMatrixPosition(entry.controlId);
        ASSERT_TRUE(position.has_value()) << entry.controlId;
        EXPECT_EQ(entry.matrixPosition, *position) << entry.controlId;
    }
    std::set<int> colourIds;
    const auto& buttons = keyColourButtons();
    // Only the first kPaintableKeyCount entries name paintable keys, and the two sets must match
    // exactly.
    for (std::size_t i = 0; i < kPaintableKeyCount; ++i) {
        colourIds.insert(buttons[i].buttonId);
    }
    EXPECT_EQ(mapIds, colourIds);
    EXPECT_EQ(findMainKey(1044)->matrixPosition, matrix_key::kQ);
    EXPECT_EQ(findMainKey(1087)->matrixPosition, matrix_key::kRightWin);
    EXPECT_EQ(kFnMatrixPosition, *keyMatrixPosition(kFnKeyId));
    // All G keys share one matrix position, and the D keys have none, so the lighting cannot
    // colour them.
    for (const int id : gKeyIds()) {
        EXPECT_EQ(keyMatrixPosition(id), matrix_key::kGKeys) << id;
    }
    for (int d = 0; d < kDKeyCount; ++d) {
        EXPECT_FALSE(keyMatrixPosition(kFirstDKeyId + d).has_value());
    }
}

TEST(FlipSetting, TogglesTheStoredStateAndNamesTheEnabledKeys) {
    TempFolder temp;
    const AppProfileStore store(temp.path());
    // The flip is stored as the string value "Flip" under "PROFILES"; toggleFlip returns the new
    // state and writes it back.
    EXPECT_EQ(readFlip(store), 0);
    EXPECT_EQ(toggleFlip(store), 1);
    EXPECT_EQ(store.getString("PROFILES", "Flip"), "1");
    EXPECT_EQ(toggleFlip(store), 0);
    store.writeString("PROFILES", "Flip", "7");  // anything but 0 counts as 1 and becomes 0
    EXPECT_EQ(readFlip(store), 1);
    EXPECT_EQ(toggleFlip(store), 0);
    // Layer 0 enables F1..F4 (1010..1013) and keeps D1..D6 (1016..1021) disabled, with the
    // down-arrow pictures.
    const FlipLayout zero = flipLayout(0);
    EXPECT_EQ(zero.enabled, (std::vector<int>{1010, 1011, 1012, 1013}));
    EXPECT_EQ(zero.disabled, (std::vector<int>{1016, 1017, 1018, 1019, 1020, 1021}));
    EXPECT_FALSE(zero.indicatorSetB);
    EXPECT_EQ(zero.leftArrowPicture, "DOWN_ARROW_LEFT1");
    EXPECT_EQ(zero.rightArrowPicture, "DOWN_ARROW_RIGHT1");
    // Layer 1 disables F1..F4; D1..D6 stay disabled, having no key code to assign or colour.
    const FlipLayout one = flipLayout(1);
    EXPECT_TRUE(one.indicatorSetB);
    EXPECT_TRUE(one.enabled.empty());
    EXPECT_EQ(one.disabled,
              (std::vector<int>{1010, 1011, 1012, 1013, 1016, 1017, 1018, 1019, 1020, 1021}));
    EXPECT_EQ(one.leftArrowPicture, "UP_ARROW_LEFT1");
    EXPECT_EQ(one.rightArrowPicture, "UP_ARROW_RIGHT1");
}

}  // namespace
}  // namespace quillmar::testing
