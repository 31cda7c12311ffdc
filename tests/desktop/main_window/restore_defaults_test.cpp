// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Restore defaults 1138 and the report-rate buttons 1147/1168/1169/1170: the question names what
// is reset, and the report-rate buttons show only what the keyboard holds.
#include <gtest/gtest.h>

#include "config/language.h"
#include "lighting/lighting_record.h"
#include "tests/desktop/main_window/window_fixture.h"

namespace quillmar::testing {
namespace {

// The slot that editKey changes and that the tests read back after a reset.
constexpr int kKeyQ = 0x10;

// Reads a profile's report rate straight from the simulated keyboard's parameter bytes, stepping
// 32 bytes per profile. For example, profile 2 reads index 79. The tests thus check what the
// keyboard holds rather than what the window shows.
int storedRate(WindowFixture& f, int profile) {
    return f.link.keyboard.memory().parameters[static_cast<std::size_t>(32 * profile + 15)];
}

// The rate carried by the default lighting record. This is the rate a reset with the lighting on
// writes.
int defaultRecordRate() {
    return LightingRecord::fromBytes(defaultLightingRecord()).reportRate;
}

// A rate that is not the default record's, so a reset can be told from no reset.
int otherThanDefaultRate() {
    return defaultRecordRate() == 3 ? 1 : 3;
}

class RestoreDefaults : public ::testing::TestWithParam<KeyboardModel> {
protected:
    WindowFixture f{GetParam()};

    // Puts the keyboard on a profile with a known stored rate. It asserts that the keyboard and
    // the view agree before a test changes anything.
    void onProfileWithRate(int profile, int rate) {
        f.keyboardOnProfile(profile);
        f.controller.onReportRate(rate);
        f.settle();
        ASSERT_EQ(storedRate(f, profile), rate);
        ASSERT_EQ(f.view.reportRate, rate);
    }
    // Turns the lighting on through its switch while the lighting window is shown. The restore
    // question's wording and the rate reset both depend on this state.
    void lightingOn() {
        f.lighting.setWindowShown(true);
        f.lighting.onSwitchClicked();
        f.settle();
        ASSERT_TRUE(f.lighting.lightingOn());
    }
    // Gives the profile's kKeyQ slot a non-default record, so the reset has something to clear.
    void editKey(int profile) {
        KeyFunctionRecord record;
        record.type = KeyFunctionType::SingleKey;
        record.value = 0x11;
        f.setRecord(profile, kKeyQ, record);
    }
};

TEST_P(RestoreDefaults, WithTheLightingOffOnlyTheKeysAreResetAndTheRateStays) {
    const int rate = otherThanDefaultRate();
    onProfileWithRate(1, rate);
    editKey(1);
    f.prompter.answers = {true};
    f.controller.onRestoreDefaults();
    f.settle();

    EXPECT_EQ(f.prompter.questions, std::vector<std::string>{text("MAIN_PROMPT_DEFAULT")});
    // The key reset empties the slot to a default-constructed record.
    EXPECT_EQ(f.record(1, kKeyQ), KeyFunctionRecord{});
    // Nothing changed the report rate, so the buttons keep showing the keyboard's.
    EXPECT_EQ(storedRate(f, 1), rate);
    EXPECT_EQ(f.view.reportRate, rate);
    EXPECT_EQ(f.panel.reportRate(), rate);
}

TEST_P(RestoreDefaults, WithTheLightingOnTheQuestionSaysSoAndTheButtonsShowTheWrittenRate) {
    const int rate = otherThanDefaultRate();
    onProfileWithRate(2, rate);
    lightingOn();
    editKey(2);
    f.prompter.answers = {true};
    f.controller.onRestoreDefaults();
    f.settle();

    EXPECT_EQ(f.prompter.questions, std::vector<std::string>{text("MAIN_PROMPT_DEFAULT_LIGHTING")});
    EXPECT_NE(f.prompter.questions.front(), text("MAIN_PROMPT_DEFAULT"));
    EXPECT_NE(f.prompter.questions.front().find("report rate"), std::string::npos);
    EXPECT_EQ(f.record(2, kKeyQ), KeyFunctionRecord{});
    // With the lighting on, the reset writes the default record's rate. The view and the panel
    // follow what the keyboard now holds.
    EXPECT_EQ(storedRate(f, 2), defaultRecordRate());
    EXPECT_EQ(f.view.reportRate, defaultRecordRate());
    EXPECT_EQ(f.panel.reportRate(), defaultRecordRate());
}

TEST_P(RestoreDefaults, WhenTheLightingResetIsNotWrittenTheButtonsKeepTheOldRate) {
    const int rate = otherThanDefaultRate();
    onProfileWithRate(0, rate);
    lightingOn();
    f.prompter.answers = {true};
    // Every write fails, so the lighting reset never reaches the keyboard.
    f.link.keyboard.setFaultPlan({.failWrites = 1000});
    f.controller.onRestoreDefaults();
    f.settle();
    f.link.keyboard.setFaultPlan({});

    EXPECT_EQ(storedRate(f, 0), rate);
    EXPECT_EQ(f.view.reportRate, rate);
    EXPECT_EQ(f.panel.reportRate(), rate);
}

TEST_P(RestoreDefaults, ARateTheKeyboardDidNotTakeIsNeverShown) {
    onProfileWithRate(1, 2);
    f.link.keyboard.setFaultPlan({.failWrites = 1000});
    f.controller.onReportRate(3);
    // Until the keyboard has it, the buttons show what it holds.
    EXPECT_EQ(f.view.reportRate, 2);
    // settle() runs the failing write. Afterwards the stored 2 is still what is shown, and the
    // failure is reported in one message.
    f.settle();
    f.link.keyboard.setFaultPlan({});

    EXPECT_EQ(storedRate(f, 1), 2);
    EXPECT_EQ(f.view.reportRate, 2);
    EXPECT_EQ(f.panel.reportRate(), 2);
    EXPECT_EQ(f.prompter.messages, std::vector<std::string>{text("MAIN_REPORT_RATE_FAILED")});

    // Written: shown.
    f.controller.onReportRate(0);
    f.settle();
    EXPECT_EQ(storedRate(f, 1), 0);
    EXPECT_EQ(f.view.reportRate, 0);
}

// The same two controllers and test-name suffixes as the profile manager suite.
INSTANTIATE_TEST_SUITE_P(BothControllers, RestoreDefaults,
                         ::testing::Values(kModel7903, kModel505B),
                         [](const ::testing::TestParamInfo<KeyboardModel>& model) {
                             return model.param.vendorId == 0x0C45 ? std::string("C45_7903")
                                                                   : std::string("320F_505B");
                         });

}  // namespace
}  // namespace quillmar::testing
