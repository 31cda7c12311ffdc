// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The profile manager's Apply as the main window's logic runs it, without widgets, against the
// simulated keyboard and its trace, for both controllers: the switch and the reload, the window
// showing the new profile, and the window's own unapplied edits (asked about, applied first or
// dropped, nothing switched when applying them fails).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "keys/key_function_record.h"
#include "tests/desktop/main_window/window_fixture.h"

namespace quillmar::testing {
namespace {

// Only two codes are needed: kKeyQ is the slot that gets edited and kKeyW is the value written
// into it. The edited record then differs from the keyboard's own, and a reload can show whether
// the edit survived.
constexpr int kKeyQ = 0x10;
constexpr int kKeyW = 0x11;

// Builds the record the edits write. It is a SingleKey function whose value is the given code,
// with every other field left at its default. Comparing it with a read-back record checks the type
// and the value together.
KeyFunctionRecord singleKey(int code) {
    KeyFunctionRecord record;
    record.type = KeyFunctionType::SingleKey;
    record.value = code;
    return record;
}

// Each test runs once per keyboard model from the instantiation at the end. The fixture is built
// from GetParam(), so every test gets a fresh window, keyboard and trace for that model.
class ProfileManagerApplyFlow : public ::testing::TestWithParam<KeyboardModel> {
protected:
    // Runs the manager's Apply for `profile` and waits for its completion.
    std::optional<ProfileManagerApply> apply(int profile) {
        // Stays empty if the completion never fires, which every test catches with ASSERT_TRUE
        // before reading the result.
        std::optional<ProfileManagerApply> outcome;
        // The completion captures outcome by reference, so it must run before apply returns.
        // settle() is the call that drives the job through to that completion.
        f.controller.profiles().applyProfileManager(
            ProfileApplyJob{profile},
            [&outcome](const ProfileManagerApply& done) { outcome = done; });
        f.settle();
        return outcome;
    }
    // Gives the index of the first occurrence of op in the opcode list, or -1 when op is absent.
    // For ops {A, B, A} and A it gives 0. Tests compare two such indexes to check which write came
    // first.
    std::ptrdiff_t firstOf(const std::vector<std::uint8_t>& ops, std::uint8_t op) {
        const auto it = std::find(ops.begin(), ops.end(), op);
        return it == ops.end() ? -1 : it - ops.begin();
    }

    WindowFixture f{GetParam()};
};

TEST_P(ProfileManagerApplyFlow, SwitchesThenReloadsAndTheWindowShowsTheNewProfile) {
    f.keyboardOnProfile(1);
    const std::optional<ProfileManagerApply> outcome = apply(2);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->editsApplyFailed);
    EXPECT_EQ(outcome->result.requestedProfile, 2);
    EXPECT_TRUE(outcome->result.switched);
    EXPECT_EQ(outcome->result.activeProfile, 2);
    EXPECT_TRUE(f.prompter.questions.empty()) << "nothing unapplied, nothing asked";

    // The counts below start at the device-info write. The reload's reads must come after the
    // switch, not merely somewhere in the trace.
    const std::vector<std::uint8_t> ops = f.opcodes();
    const std::ptrdiff_t write = firstOf(ops, kOpWriteDeviceInfo);
    ASSERT_GE(write, 0);
    // f.sent() and f.opcodes() are indexed alike, so the same index finds the full report of that
    // write. The profile byte is read at kDeviceInfoActiveProfile past the first 8 bytes of the
    // report.
    EXPECT_EQ(f.sent()[static_cast<std::size_t>(write)][8 + kDeviceInfoActiveProfile], 2);
    EXPECT_GT(std::count(ops.begin() + write, ops.end(), kOpReadKeyTable), 0);
    EXPECT_GT(std::count(ops.begin() + write, ops.end(), kOpReadMacroArea), 0);
    // No key table is written at all, because with nothing unapplied Apply only switches and
    // reloads.
    EXPECT_EQ(std::count(ops.begin(), ops.end(), kOpWriteKeyTable), 0);
    EXPECT_EQ(f.link.keyboard.memory().deviceInfo[kDeviceInfoActiveProfile], 2);
    EXPECT_EQ(f.view.profileChecked, 2);
    EXPECT_EQ(f.panel.panelProfile(), 2);
    EXPECT_FALSE(f.view.notice);
    EXPECT_FALSE(f.controller.activity().settingsDirty());
}

TEST_P(ProfileManagerApplyFlow, NoCheckedRowReloadsWithoutSwitching) {
    f.keyboardOnProfile(1);
    // -1 stands for no checked row in the manager. There is no device-info write, but the tables
    // are still read back and the window stays on profile 1.
    const std::optional<ProfileManagerApply> outcome = apply(-1);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->result.switched);
    EXPECT_EQ(outcome->result.activeProfile, 1);
    const std::vector<std::uint8_t> ops = f.opcodes();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), kOpWriteDeviceInfo), 0);
    EXPECT_GT(std::count(ops.begin(), ops.end(), kOpReadKeyTable), 0);
    EXPECT_EQ(f.view.profileChecked, 1);
}

TEST_P(ProfileManagerApplyFlow, ProfileThreeShowsTheNoProfileState) {
    f.keyboardOnProfile(0);
    const std::optional<ProfileManagerApply> outcome = apply(3);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(f.link.keyboard.memory().deviceInfo[kDeviceInfoActiveProfile], 3);
    // The keyboard does take profile 3, but the window shows no checked profile, raises the notice
    // and leaves the lighting switch off.
    EXPECT_EQ(f.view.profileChecked, -1);
    EXPECT_TRUE(f.view.notice);
    EXPECT_FALSE(f.view.lightingSwitch);
}

TEST_P(ProfileManagerApplyFlow, UnappliedEditsAnsweredYesAreAppliedBeforeTheSwitch) {
    f.keyboardOnProfile(0);
    // Editing the kKeyQ slot of profile 0 leaves the window with unapplied changes, so Apply asks
    // its question first. The single true answer means the edits are written.
    f.setRecord(0, kKeyQ, singleKey(kKeyW));
    f.prompter.answers = {true};
    const std::optional<ProfileManagerApply> outcome = apply(1);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(f.prompter.questions,
              (std::vector<std::string>{"This profile has changes that were not applied. Apply "
                                        "them before switching profiles?"}));
    const std::vector<std::uint8_t> ops = f.opcodes();
    const std::ptrdiff_t table = firstOf(ops, kOpWriteKeyTable);
    const std::ptrdiff_t info = firstOf(ops, kOpWriteDeviceInfo);
    ASSERT_GE(table, 0);
    ASSERT_GE(info, 0);
    // The edits' key-table write comes before the device-info write. That way they are written
    // while profile 0 is still the active one.
    EXPECT_LT(table, info);
    // The edit reached profile 0 of the keyboard and comes back with the reload.
    EXPECT_EQ(f.record(0, kKeyQ), singleKey(kKeyW));
    EXPECT_EQ(f.link.keyboard.memory().deviceInfo[kDeviceInfoActiveProfile], 1);
    EXPECT_FALSE(f.controller.activity().settingsDirty());
}

TEST_P(ProfileManagerApplyFlow, UnappliedEditsAnsweredNoAreDroppedByTheReload) {
    f.keyboardOnProfile(0);
    // Kept so the test can show that the reload brings back the keyboard's own record once the
    // edit is dropped.
    const KeyFunctionRecord before = f.record(0, kKeyQ);
    f.setRecord(0, kKeyQ, singleKey(kKeyW));
    f.prompter.answers = {false};
    ASSERT_TRUE(apply(1));
    EXPECT_EQ(f.prompter.questions.size(), 1U);
    const std::vector<std::uint8_t> ops = f.opcodes();
    // Answering no writes no key table. The reload after the switch then replaces the edit with
    // what profile 0 holds.
    EXPECT_EQ(std::count(ops.begin(), ops.end(), kOpWriteKeyTable), 0);
    EXPECT_EQ(f.record(0, kKeyQ), before);
    EXPECT_EQ(f.link.keyboard.memory().deviceInfo[kDeviceInfoActiveProfile], 1);
    EXPECT_FALSE(f.controller.activity().settingsDirty());
}

TEST_P(ProfileManagerApplyFlow, WhenApplyingTheEditsFailsNothingIsSwitchedAndTheEditsStay) {
    f.keyboardOnProfile(0);
    f.setRecord(0, kKeyQ, singleKey(kKeyW));
    f.prompter.answers = {true};
    sim::FaultPlan plan;
    plan.skipReports = 2;  // BeginConfig and the macro area pass, the key table write fails
    // After the skipped reports, each write fails. The count is set far above what the edits'
    // group sends.
    plan.failWrites = 1000;
    f.link.keyboard.setFaultPlan(plan);
    const std::optional<ProfileManagerApply> outcome = apply(2);
    // Cleared once the Apply has settled, so only the Apply ran under the fault plan.
    f.link.keyboard.setFaultPlan({});
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->editsApplyFailed);
    EXPECT_FALSE(outcome->result.switched);
    EXPECT_EQ(outcome->result.activeProfile, 0);
    const std::vector<std::uint8_t> ops = f.opcodes();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), kOpWriteDeviceInfo), 0);
    EXPECT_EQ(f.link.keyboard.memory().deviceInfo[kDeviceInfoActiveProfile], 0);
    // A failed edits write keeps everything. The window stays dirty, the record still holds the
    // edit, and one message explains why no switch happened.
    EXPECT_TRUE(f.controller.activity().settingsDirty());
    EXPECT_EQ(f.record(0, kKeyQ), singleKey(kKeyW));
    EXPECT_EQ(f.windowLink.messages(),
              (std::vector<std::string>{
                  "Your changes could not be written to the keyboard, so the profile was not "
                  "switched. The changes are kept; click Apply to try again."}));
}

// Runs every test against both simulated controllers. The lambda picks a readable test-name suffix
// for each model by its vendor ID.
INSTANTIATE_TEST_SUITE_P(BothControllers, ProfileManagerApplyFlow,
                         ::testing::Values(kModel7903, kModel505B),
                         [](const ::testing::TestParamInfo<KeyboardModel>& model) {
                             return model.param.vendorId == 0x0C45 ? std::string("C45_7903")
                                                                   : std::string("320F_505B");
                         });

}  // namespace
}  // namespace quillmar::testing
