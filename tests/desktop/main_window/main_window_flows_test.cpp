// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's flows without widgets, against the simulated keyboard and its trace, for both
// controllers: Apply, the report rate, Select profile with its question, Restore defaults, the
// keyboard's own profile change and no-profile event, key marking, the busy state.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "desktop/main_window/key_map.h"
#include "keys/key_function_record.h"
#include "tests/desktop/main_window/window_fixture.h"

namespace quillmar::testing {
namespace {

// Q's key index doubles as the code that singleKey stores, so kKeyQ and kKeyW serve both as record
// slots in setRecord and as the values that records hold.
constexpr int kKeyQ = 0x10;  // key index (and code) of Q
constexpr int kKeyW = 0x11;
constexpr int kQButton = 1044;  // its button
// The usage bytes are what positionOf matches in the third byte of a [2, 2, usage] entry, which
// lets a test find Q's or W's slot in a raw profile table.
constexpr std::uint8_t kUsageQ = 0x14;
constexpr std::uint8_t kUsageW = 0x1A;

// The record assigns one other key to a key; the tests pass it to setRecord as the simplest edit
// that makes settings dirty and changes one table entry on Apply.
KeyFunctionRecord singleKey(int code) {
    KeyFunctionRecord record;
    record.type = KeyFunctionType::SingleKey;
    record.value = code;
    return record;
}

// The tables sit back to back in keyTables, so profile p occupies bytes [p * size, (p + 1) *
// size); for example, profile 2 with size 120 is bytes 240 to 359. The caller must pass a profile
// and size that fit in keyTables, and the bytes are returned as a copy.
std::vector<std::uint8_t> profileTable(const sim::FirmwareMemory& memory, int profile,
                                       std::size_t size) {
    const auto begin = memory.keyTables.begin() +
                       static_cast<std::ptrdiff_t>(static_cast<std::size_t>(profile) * size);
    return {begin, begin + static_cast<std::ptrdiff_t>(size)};
}

// The position of the entry [2, 2, usage] in a key table.
std::ptrdiff_t positionOf(const std::vector<std::uint8_t>& table, std::uint8_t usage) {
    // Entries are 3 bytes, and the i + 2 < size test stops before a trailing partial entry. A
    // match at byte 48 returns position 16, the slot the marking test reads for Q. When no entry
    // matches, the function returns -1, which callers check with ASSERT_GE before using it as an
    // index.
    for (std::size_t i = 0; i + 2 < table.size(); i += 3) {
        if (table[i] == 2 && table[i + 1] == 2 && table[i + 2] == usage) {
            return static_cast<std::ptrdiff_t>(i / 3);
        }
    }
    return -1;
}

// Every test runs once per keyboard model, so each flow is checked against both controllers' table
// sizes.
class Flows : public ::testing::TestWithParam<KeyboardModel> {
protected:
    // gtest builds a new fixture object for each test, so every test starts with a newly connected
    // simulated keyboard and empty trace, prompter and view.
    WindowFixture f{GetParam()};
    // The model's table size sets the chunk counts and the profile offsets in keyTables, so the
    // expectations follow whichever controller runs.
    std::size_t tableSize() const { return static_cast<std::size_t>(GetParam().keyTableSize); }
};

TEST_P(Flows, ApplySendsTheActiveProfilesTableInOneGroup) {
    f.keyboardOnProfile(1);
    const auto cache = f.store.cachePath();
    const auto before = std::filesystem::last_write_time(cache);
    // The old table is copied before the edit so the result can be compared byte for byte and show
    // that only Q's entry changed.
    const std::vector<std::uint8_t> oldTable =
        profileTable(f.link.keyboard.memory(), 1, tableSize());
    f.setRecord(1, kKeyQ, singleKey(kKeyW));
    EXPECT_TRUE(f.view.applyEnabled);

    f.controller.onApply();
    f.settle();

    // BeginConfig, the macro area (one report for no macros), the table in 56-byte chunks at
    // table size x 1, EndConfig.
    const std::vector<Report> sent = f.sent();
    // This is the ceiling of tableSize / 56; for example, a 120-byte table gives (120 + 55) / 56 =
    // 3 chunks, the last one partly filled.
    const std::size_t chunks = (tableSize() + 55) / 56;
    // One BeginConfig, one macro-area report, the table chunks and one EndConfig: for a 3-chunk
    // table, 6 reports.
    ASSERT_EQ(sent.size(), 1 + 1 + chunks + 1);
    EXPECT_EQ(sent.front()[3], kOpBeginConfig);
    EXPECT_EQ(sent[1][3], kOpWriteMacroArea);
    for (std::size_t i = 0; i < chunks; ++i) {
        const Report& report = sent[2 + i];
        EXPECT_EQ(report[3], kOpWriteKeyTable);
        // Profile 1's table starts at tableSize * 1 in key-table memory, so chunk i is written at
        // tableSize + 56 * i; chunk 2 of a 120-byte table lands at 232.
        EXPECT_EQ(reportOffset(report), tableSize() + 56 * i) << i;
    }
    EXPECT_EQ(sent.back()[3], kOpEndConfig);

    // W's entry at Q's position, every other position as it was.
    const std::vector<std::uint8_t> table = profileTable(f.link.keyboard.memory(), 1, tableSize());
    // Q's slot is looked up in the old table because after Apply that slot holds W's usage. Only
    // byte 3q + 2 of the expected table is changed.
    const std::ptrdiff_t q = positionOf(oldTable, kUsageQ);
    ASSERT_GE(q, 0);
    std::vector<std::uint8_t> expected = oldTable;
    expected[static_cast<std::size_t>(3 * q + 2)] = kUsageW;
    EXPECT_EQ(table, expected);
    EXPECT_GE(std::filesystem::last_write_time(cache), before);
    EXPECT_EQ(readProfileFile(cache)->record(1, kKeyQ).type, KeyFunctionType::SingleKey);
    // A finished Apply clears the dirty flag and disables the Apply button, so a second Apply has
    // nothing to send.
    EXPECT_FALSE(f.controller.activity().settingsDirty());
    EXPECT_FALSE(f.view.applyEnabled);
}

TEST_P(Flows, ApplyWithoutEditsSendsNothing) {
    f.keyboardOnProfile(0);
    f.controller.onApply();
    f.settle();
    // With no edits the dirty flag is off, and Apply reaches the keyboard with no report at all,
    // not even BeginConfig.
    EXPECT_TRUE(f.sent().empty());
}

TEST_P(Flows, AnEditMadeWhileApplyRunsStaysUnapplied) {
    f.keyboardOnProfile(0);
    f.setRecord(0, kKeyQ, singleKey(kKeyW));
    f.controller.onApply();
    // The job has copied and sent the image; before its completion runs on the window thread,
    // the user edits again.
    for (int i = 0; i < 2000; ++i) {
        // Polling for EndConfig waits at most 2000 × 5 ms, or 10 s, for the worker to finish
        // writing before the second edit is made.
        const std::vector<std::uint8_t> ops = f.opcodes();
        if (std::find(ops.begin(), ops.end(), kOpEndConfig) != ops.end()) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // This edit comes after the write but before settle runs the job's completion. The completion
    // must not clear the dirty flag that this newer edit set.
    f.setRecord(0, kKeyW, singleKey(kKeyQ));
    f.settle();
    EXPECT_TRUE(f.controller.activity().settingsDirty());
    EXPECT_TRUE(f.view.applyEnabled);
}

TEST_P(Flows, ReportRateIsOneParameterWriteAndLeavesSettingsDirtyAlone) {
    f.keyboardOnProfile(1);
    f.setRecord(1, kKeyQ, singleKey(kKeyW));
    // A report rate write is a separate job: it sends only BeginConfig, one parameter write and
    // EndConfig, and no key tables, even though a key edit is pending.
    f.controller.onReportRate(3);
    f.settle();
    const std::vector<Report> sent = f.sent();
    ASSERT_EQ(sent.size(), 3U);
    EXPECT_EQ(sent[0][3], kOpBeginConfig);
    const std::vector<std::uint8_t> head(sent[1].begin(), sent[1].begin() + 9);
    EXPECT_EQ(head,
              (std::vector<std::uint8_t>{0x04, 0x39, 0x00, 0x06, 0x01, 0x2F, 0x00, 0x00, 0x03}));
    EXPECT_EQ(sent[2][3], kOpEndConfig);
    // The parameters are read here as 32-byte blocks per profile with the rate at byte 15, so
    // profile 1's rate is at 47 and profile 2's at 79.
    EXPECT_EQ(f.link.keyboard.memory().parameters[32 + 15], 3);
    EXPECT_EQ(f.view.reportRate, 3);
    EXPECT_TRUE(f.controller.activity().settingsDirty());
}

TEST_P(Flows, TheReloadShowsTheStoredReportRate) {
    sim::FirmwareMemory memory = f.link.keyboard.memory();
    memory.parameters[32 * 2 + 15] = 9;  // shown as 3
    f.link.keyboard.setMemory(memory);
    // The reload on switching to profile 2 reads that profile's stored parameter and updates the
    // rate buttons, the panel and the checked profile together.
    f.keyboardOnProfile(2);
    EXPECT_EQ(f.view.reportRate, 3);
    EXPECT_EQ(f.panel.panelProfile(), 2);
    EXPECT_EQ(f.view.profileChecked, 2);
}

TEST_P(Flows, DecliningToApplyReloadsTheCacheAndSwitchesWithoutWritingKeys) {
    f.keyboardOnProfile(1);
    // The cache file is read before the edit, so it holds the image that declining should bring
    // back.
    const std::optional<ImageContent> cached = readProfileFile(f.store.cachePath());
    ASSERT_TRUE(cached);
    f.setRecord(1, kKeyQ, singleKey(kKeyW));
    // The answer false is No: the edits are dropped and the switch still goes ahead.
    f.prompter.answers = {false};

    f.controller.onProfileButton(2);
    f.settle();

    EXPECT_EQ(f.prompter.questions,
              (std::vector<std::string>{"This profile has changes that were not applied. Apply "
                                        "them before switching profiles?"}));
    {
        // The settings content is shared with the worker, so it is read only under its mutex.
        std::lock_guard lock(f.settings.mutex());
        EXPECT_EQ(f.settings.content().image, cached->image);
    }
    const std::vector<std::uint8_t> ops = f.opcodes();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), kOpWriteKeyTable), 0);
    std::vector<Report> sent = f.sent();
    const auto info = std::find_if(sent.begin(), sent.end(),
                                   [](const Report& r) { return r[3] == kOpWriteDeviceInfo; });
    ASSERT_NE(info, sent.end());
    // The device-info write carries the new active profile at byte 8 plus the field's index, and
    // the simulated memory must agree with it.
    EXPECT_EQ((*info)[8 + kDeviceInfoActiveProfile], 2);
    EXPECT_EQ(f.link.keyboard.memory().deviceInfo[kDeviceInfoActiveProfile], 2);
    EXPECT_EQ(f.view.profileChecked, 2);
    EXPECT_FALSE(f.controller.activity().settingsDirty());
}

TEST_P(Flows, AgreeingToApplySendsTheEditsFirstThenSwitches) {
    f.keyboardOnProfile(1);
    f.setRecord(1, kKeyQ, singleKey(kKeyW));
    f.prompter.answers = {true};
    f.controller.onProfileButton(2);
    f.settle();
    const std::vector<std::uint8_t> ops = f.opcodes();
    // Both opcodes are searched for in the same trace, so comparing the iterators checks the
    // order: the edits are written before the profile is switched.
    const auto firstTable = std::find(ops.begin(), ops.end(), kOpWriteKeyTable);
    const auto infoWrite = std::find(ops.begin(), ops.end(), kOpWriteDeviceInfo);
    ASSERT_NE(firstTable, ops.end());
    ASSERT_NE(infoWrite, ops.end());
    EXPECT_LT(firstTable, infoWrite);
    EXPECT_EQ(ops.front(), kOpBeginConfig);
    const std::vector<std::uint8_t> table = profileTable(f.link.keyboard.memory(), 1, tableSize());
    EXPECT_GE(positionOf(table, kUsageW), 0);
    EXPECT_EQ(f.link.keyboard.memory().deviceInfo[kDeviceInfoActiveProfile], 2);
    EXPECT_FALSE(f.controller.activity().settingsDirty());
    EXPECT_EQ(f.view.profileChecked, 2);
}

TEST_P(Flows, WhenApplyFailsTheProfileStaysAndTheEditsStayUnapplied) {
    f.keyboardOnProfile(1);
    f.setRecord(1, kKeyQ, singleKey(kKeyW));
    f.prompter.answers = {true};
    sim::FaultPlan plan;
    // Two reports pass and then every write fails, so the key table is the first write to be
    // refused.
    plan.skipReports = 2;  // BeginConfig and the macro area pass, the key table write fails
    plan.failWrites = 1000;
    f.link.keyboard.setFaultPlan(plan);

    f.controller.onProfileButton(2);
    f.settle();
    // The plan is cleared right after the flow, so it affects only this switch.
    f.link.keyboard.setFaultPlan({});

    EXPECT_EQ(f.link.keyboard.memory().deviceInfo[kDeviceInfoActiveProfile], 1);
    const std::vector<std::uint8_t> ops = f.opcodes();
    // No device-info write is attempted once the edits fail, so the keyboard, window and panel all
    // stay on profile 1.
    EXPECT_EQ(std::count(ops.begin(), ops.end(), kOpWriteDeviceInfo), 0);
    EXPECT_TRUE(f.controller.activity().settingsDirty());
    EXPECT_TRUE(f.view.applyEnabled);
    EXPECT_EQ(f.view.profileChecked, 1);
    EXPECT_EQ(f.panel.panelProfile(), 1);
    EXPECT_EQ(f.windowLink.messages(),
              (std::vector<std::string>{
                  "Your changes could not be written to the keyboard, so the profile was not "
                  "switched. The changes are kept; click Apply to try again."}));
}

TEST_P(Flows, NoProfileSwitchWhileTheKeyAssignmentDialogIsOpen) {
    f.keyboardOnProfile(0);
    // While the key assignment dialog is counted as open, a profile switch is refused with a
    // message and nothing is sent.
    f.view.keyAssignmentOpen = 1;
    f.controller.onProfileButton(1);
    f.settle();
    EXPECT_EQ(f.prompter.messages,
              (std::vector<std::string>{
                  "Please close the key settings window before switching profiles."}));
    EXPECT_TRUE(f.sent().empty());
    EXPECT_EQ(f.link.keyboard.memory().deviceInfo[kDeviceInfoActiveProfile], 0);
    EXPECT_EQ(f.panel.panelProfile(), 0);
}

TEST_P(Flows, TheSelectedProfileButtonDoesNothing) {
    f.keyboardOnProfile(1);
    // Pressing the button of the profile already active is a no-op: no question and no reports.
    f.controller.onProfileButton(1);
    f.settle();
    EXPECT_TRUE(f.sent().empty());
}

TEST_P(Flows, RestoreDefaultsZeroesTheProfilesKeysAndTheKeyboardGetsItsDefaultTable) {
    f.keyboardOnProfile(2);
    f.setRecord(2, kKeyQ, singleKey(kKeyW));
    // Writing a G key's record as well as Q's gives both the G-key range and the main keys
    // something to reset.
    f.setRecord(2, kFirstGKeyIndex + 2, singleKey(kKeyQ));
    f.controller.onApply();
    f.settle();
    // The applied table must first differ from the default, or the equality checked after the
    // restore would prove nothing.
    ASSERT_NE(profileTable(f.link.keyboard.memory(), 2, tableSize()),
              f.link.keyboard.memory().defaultKeyTable);
    // A non-default rate is set so the test can show that Restore defaults leaves it alone.
    f.controller.onReportRate(2);
    f.settle();

    // Declining the question leaves the records untouched, as the check of Q's record shows.
    f.prompter.answers = {false};
    f.controller.onRestoreDefaults();
    f.settle();
    EXPECT_EQ(f.record(2, kKeyQ).type, KeyFunctionType::SingleKey);

    f.prompter.answers = {true};
    f.controller.onRestoreDefaults();
    f.settle();
    EXPECT_EQ(f.prompter.questions.back(),
              "Restore every key of this profile to its default function?");
    // The lock is held until the end of the test, because the checks below read the image and none
    // of them takes the mutex again.
    std::lock_guard lock(f.settings.mutex());
    const ImageContent& image = f.settings.content();
    // Each of the nine G keys and each main key on the key map must be back to an empty record.
    for (int n = 0; n < 9; ++n) {
        EXPECT_EQ(image.record(2, static_cast<std::size_t>(kFirstGKeyIndex + n)),
                  KeyFunctionRecord{});
    }
    for (const KeyButtonEntry& entry : mainKeyTable()) {
        EXPECT_EQ(image.record(2, static_cast<std::size_t>(keyIndexOf(entry.code))),
                  KeyFunctionRecord{})
            << entry.controlId;
    }
    // Every record in profile 2's block must have the Default type, not just the keys shown on the
    // map.
    for (std::size_t i = 0; i < kKeyFunctionRecordsPerBlock; ++i) {
        EXPECT_EQ(image.record(2, i).type, KeyFunctionType::Default) << i;
    }
    EXPECT_EQ(profileTable(f.link.keyboard.memory(), 2, tableSize()),
              f.link.keyboard.memory().defaultKeyTable);
    EXPECT_FALSE(f.controller.activity().settingsDirty());
    // The lighting switch is off: the report rate was not reset, and the buttons keep showing
    // the keyboard's.
    EXPECT_EQ(f.view.reportRate, 2);
    EXPECT_EQ(f.link.keyboard.memory().parameters[2 * 32 + 15], 2);
    // A key with a Default record is not drawn lit, so Q's highlight is gone.
    EXPECT_FALSE(f.view.looks[kQButton].lit);
}

TEST_P(Flows, TheKeyboardsOwnProfileChangeIsFollowed) {
    f.keyboardOnProfile(0);
    sim::FirmwareMemory memory = f.link.keyboard.memory();
    // Profile 2 of the keyboard has Q disabled.
    const std::ptrdiff_t q = positionOf(profileTable(memory, 2, tableSize()), kUsageQ);
    ASSERT_GE(q, 0);
    // Zeroing the 3 bytes at 2 * tableSize + 3q clears Q's entry in profile 2, which the window
    // then reads as Disabled.
    std::fill_n(memory.keyTables.begin() + static_cast<std::ptrdiff_t>(2 * tableSize()) + 3 * q, 3,
                0);
    f.link.keyboard.setMemory(memory);
    // The keyboard changes profile by itself; the controller hears of it only through
    // profileChanged, called next.
    f.link.keyboard.pressProfileShortcut(2);

    f.controller.profileChanged();
    f.settle();

    EXPECT_EQ(f.access.activeProfile(), 2);
    EXPECT_EQ(f.view.profileChecked, 2);
    EXPECT_EQ(f.panel.panelProfile(), 2);
    EXPECT_EQ(f.record(2, kKeyQ).type, KeyFunctionType::Disabled);
    // A Disabled record lights Q's button once the window has followed the switch and read profile
    // 2.
    EXPECT_TRUE(f.view.looks[kQButton].lit);
    // Later writes go to profile 2.
    f.link.keyboard.trace().clear();
    f.controller.onReportRate(1);
    f.settle();
    EXPECT_EQ(reportOffset(f.sent()[1]), 2 * 32 + 15);
}

TEST_P(Flows, TheNoProfileEventShowsTheNoticeAndAddressesNoRecordBlock) {
    f.keyboardOnProfile(1);
    // After this shortcut the panel reports profile 3 while the window checks no profile (-1),
    // which is the state the notice describes.
    f.link.keyboard.pressProfileShortcut(3);
    f.controller.noEditableProfile();
    f.settle();

    EXPECT_TRUE(f.view.notice);
    EXPECT_EQ(f.view.noticeText,
              "Note: no profile is selected on the keyboard, so its settings can't be changed now. "
              "Please choose a profile.");
    EXPECT_EQ(f.view.profileChecked, -1);
    EXPECT_FALSE(f.view.lightingSwitch);
    EXPECT_EQ(f.panel.panelProfile(), 3);
    EXPECT_FALSE(f.controller.keyMap().markMode());

    // As the notice says, nothing can be changed: the report rate is not written (its buttons
    // keep showing the rate the window knows), keys can't be applied, reset or marked.
    f.link.keyboard.trace().clear();
    const int shownRate = f.view.reportRate;
    // A rate different from the one shown is requested, so any write would be visible in the
    // trace.
    f.controller.onReportRate(shownRate == 2 ? 1 : 2);
    f.settle();
    EXPECT_TRUE(f.sent().empty());
    EXPECT_EQ(f.view.reportRate, shownRate);
    // Each action is tried in turn: Apply, Restore defaults with its answer ready, the mark switch
    // and a key click. None of them sends a report, asks a question or marks Q.
    f.setRecord(1, kKeyQ, singleKey(kKeyW));
    f.controller.onApply();
    f.prompter.answers = {true};
    f.controller.onRestoreDefaults();
    f.controller.onMarkSwitch();
    f.controller.onKeyClick(kQButton);
    f.settle();
    EXPECT_TRUE(f.sent().empty());
    EXPECT_TRUE(f.prompter.questions.empty());
    EXPECT_EQ(f.record(1, 16).mark, 0U);
    EXPECT_FALSE(f.view.looks[kQButton].lit);

    // Choosing a profile again ends the no-profile state.
    f.setRecord(1, kKeyQ, KeyFunctionRecord{});
    f.controller.activity().setSettingsDirty(false);
    f.controller.onProfileButton(0);
    f.settle();
    EXPECT_EQ(f.link.keyboard.memory().deviceInfo[kDeviceInfoActiveProfile], 0);
    EXPECT_FALSE(f.view.notice);
    EXPECT_TRUE(f.view.lightingSwitch);
    EXPECT_EQ(f.view.profileChecked, 0);
    EXPECT_EQ(f.panel.panelProfile(), 0);
}

TEST_P(Flows, MarkingAKeyTwiceRestoresItsMarkAndLeavesSettingsDirty) {
    f.keyboardOnProfile(1);
    f.controller.onMarkSwitch();
    EXPECT_EQ(f.view.switchText, "Marking keys");
    EXPECT_TRUE(f.view.markMode);
    // In marking mode a click toggles the record's mark instead of opening the dialog; two clicks
    // bring it back to 0.
    f.controller.onKeyClick(kQButton);
    EXPECT_EQ(f.record(1, 16).mark, 1U);  // Q is at position 16 of the key table
    EXPECT_TRUE(f.view.marks[kQButton]);
    f.controller.onKeyClick(kQButton);
    EXPECT_EQ(f.record(1, 16).mark, 0U);
    // The flag stays dirty after the second click, even though the mark is back to its first
    // value.
    EXPECT_TRUE(f.controller.activity().settingsDirty());
    f.controller.onMarkSwitch();
    EXPECT_EQ(f.view.switchText, "Key functions");
    EXPECT_TRUE(f.view.opened.empty());
}

TEST_P(Flows, AKeyClickWithoutAnEditableProfileSaysWhyInsteadOfOpeningADialog) {
    f.keyboardOnProfile(1);
    f.link.keyboard.pressProfileShortcut(3);
    f.controller.noEditableProfile();
    f.settle();
    f.prompter.messages.clear();
    const std::string why =
        "No profile is selected on the keyboard, so this key can't be changed now. Choose "
        "profile 1, 2 or 3 on the keyboard, then open this window again.";
    // Both a key button and the macro button give the same explanation and open no dialog, and the
    // notice stays shown.
    for (const int button : {kQButton, static_cast<int>(kIdMacro)}) {
        f.controller.onKeyClick(button);
        EXPECT_TRUE(f.view.opened.empty()) << button;
        EXPECT_EQ(f.prompter.messages, std::vector<std::string>{why}) << button;
        EXPECT_TRUE(f.view.notice);
        f.prompter.messages.clear();
    }
}

TEST_P(Flows, AKeyClickOpensTheKeyAssignmentDialogUnlessAJobRuns) {
    f.keyboardOnProfile(0);
    f.controller.onKeyClick(kIdMacro);
    EXPECT_EQ(f.view.opened, (std::vector<KeyAssignmentRequest>{{kNoKeyIndex, 0, kIdMacro, true}}));
    f.controller.onReportRate(1);  // a job is queued
    // A job is still queued here, so this click is ignored; after settle the same click opens the
    // dialog.
    f.controller.onKeyClick(kQButton);
    EXPECT_EQ(f.view.opened.size(), 1U);
    f.settle();
    f.controller.onKeyClick(kQButton);
    EXPECT_EQ(f.view.opened.back(), (KeyAssignmentRequest{0x10, 0, kQButton, false}));
}

TEST_P(Flows, TheKeyDisplayAndTheGKeysFollowTheRecords) {
    f.keyboardOnProfile(0);
    f.setRecord(0, kKeyQ, singleKey(kKeyW));
    KeyFunctionRecord macro;
    macro.type = KeyFunctionType::Macro;
    macro.value = 1;
    f.setRecord(0, kFirstGKeyIndex + 2, macro);
    // refreshGKeys redraws only the G-key buttons: G3 with its macro is lit while Q stays unlit
    // until refreshKeyDisplay runs.
    f.controller.refreshGKeys();
    EXPECT_TRUE(f.view.looks[1002].lit);  // G3
    EXPECT_FALSE(f.view.looks[1000].lit);
    EXPECT_FALSE(f.view.looks[kQButton].lit);  // only the G keys were refreshed
    f.controller.keyMap().refreshKeyDisplay();
    EXPECT_TRUE(f.view.looks[kQButton].lit);
    // Q's tooltip names its new function, W.
    EXPECT_NE(f.view.looks[kQButton].tooltip.find("W"), std::string::npos);
}

TEST_P(Flows, WhileAJobRunsItsControlsAreDisabledAndTheIndicatorShowsAtLeastTwoTicks) {
    f.keyboardOnProfile(0);
    // The busy picture left from connecting is drained with timer ticks so the job's own busy
    // state can be seen.
    while (f.view.busyShown) {
        f.controller.onBusyTimer();  // the connect's phase ends
    }
    const int disabledBefore = f.view.jobControlsDisabled;
    f.controller.onReportRate(1);
    EXPECT_FALSE(f.view.jobControlsEnabled);
    // Disabling is counted, and one job raises the count by exactly one.
    EXPECT_EQ(f.view.jobControlsDisabled, disabledBefore + 1);
    EXPECT_EQ(f.view.timers.count(kTimerBusy), 1U);
    EXPECT_TRUE(f.view.busyShown);
    f.settle();
    EXPECT_TRUE(f.view.jobControlsEnabled);
    // The job ended at once, but the picture stays for two ticks of 50 ms.
    EXPECT_TRUE(f.view.busyShown);
    f.controller.onBusyTimer();
    EXPECT_TRUE(f.view.busyShown);
    f.controller.onBusyTimer();
    EXPECT_FALSE(f.view.busyShown);
    EXPECT_EQ(f.view.timers.count(kTimerBusy), 0U);
}

TEST_P(Flows, BackupAndRestoreGoThroughTheWorker) {
    f.keyboardOnProfile(0);
    f.setRecord(0, kKeyQ, singleKey(kKeyW));
    f.prompter.file = f.temp.path() / "saved";
    f.controller.onBackup();
    f.settle();
    // The backup writes to the chosen name with ".fwc" appended, and nothing is sent to the
    // keyboard.
    const auto saved = f.temp.path() / "saved.fwc";
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_TRUE(f.sent().empty());

    f.setRecord(0, kKeyQ, KeyFunctionRecord{});
    f.prompter.file = saved;
    f.controller.onRestore();
    f.settle();
    EXPECT_EQ(f.record(0, kKeyQ).type, KeyFunctionType::SingleKey);
    const std::vector<std::uint8_t> ops = f.opcodes();
    // A restore writes all three profiles' tables, so the count is 3 × chunks.
    EXPECT_EQ(std::count(ops.begin(), ops.end(), kOpWriteKeyTable),
              static_cast<long>(3 * ((tableSize() + 55) / 56)));
    EXPECT_FALSE(f.controller.activity().settingsDirty());

    // A file that fails the check: nothing is sent, the user is told.
    const auto bad = f.temp.path() / "bad.fwc";
    // A 100-byte file of 7s fails the check, so nothing is sent and the user gets the error
    // message.
    writeBytes(bad, std::vector<std::uint8_t>(100, 7));
    f.link.keyboard.trace().clear();
    f.prompter.file = bad;
    f.controller.onRestore();
    f.settle();
    EXPECT_TRUE(f.sent().empty());
    EXPECT_EQ(f.windowLink.messages().back(), "The settings could not be restored from this file.");
}

TEST_P(Flows, ARestoreTheKeyboardCannotTakeLeavesTheImageOrMarksItUnapplied) {
    f.keyboardOnProfile(0);
    f.prompter.file = f.temp.path() / "saved";
    f.setRecord(0, kKeyQ, singleKey(kKeyW));
    f.controller.onBackup();
    f.settle();
    const auto saved = f.temp.path() / "saved.fwc";
    ASSERT_TRUE(std::filesystem::exists(saved));
    f.setRecord(0, kKeyQ, KeyFunctionRecord{});
    f.controller.activity().setSettingsDirty(false);

    // The default key table could not be read on this connection, nor when the restore reads it
    // again: the file is not taken.
    f.link.keyboard.setFaultPlan({.errorReplies = 1});
    ASSERT_FALSE(f.access.readConnectInfo());
    f.link.keyboard.trace().clear();
    f.prompter.file = saved;
    // A second error reply fails the restore's own read, so the trace holds only that read and the
    // image keeps Q's Default record.
    f.link.keyboard.setFaultPlan({.errorReplies = 1});
    f.controller.onRestore();
    f.settle();
    EXPECT_EQ(f.opcodes(), std::vector<std::uint8_t>{kOpReadDefaultKeyTable});
    EXPECT_EQ(f.record(0, kKeyQ).type, KeyFunctionType::Default);
    EXPECT_FALSE(f.controller.activity().settingsDirty());
    ASSERT_FALSE(f.windowLink.messages().empty());
    EXPECT_NE(f.windowLink.messages().back().find("default key layout could not be read"),
              std::string::npos)
        << f.windowLink.messages().back();

    // The table is read again, but the keyboard drops out in the middle of the write: the file
    // is the image now, and what the keyboard did not take is left to apply.
    ASSERT_TRUE(f.access.readConnectInfo());
    // Three reports pass and then writes fail, so the restore stops partway; the file's records
    // become the image and stay dirty.
    f.link.keyboard.setFaultPlan({.skipReports = 3, .failWrites = 1000});
    f.prompter.messages.clear();
    f.controller.onRestore();
    f.settle();
    EXPECT_EQ(f.record(0, kKeyQ).type, KeyFunctionType::SingleKey);
    EXPECT_TRUE(f.controller.activity().settingsDirty());
    ASSERT_EQ(f.prompter.messages.size(), 1u) << "the user is told the restore was not written";
    // rfind at position 0 checks that the message begins with the given text; the rest of the
    // message is not checked.
    EXPECT_EQ(f.prompter.messages[0].rfind("Your changes could not be written to the keyboard: "
                                           "the keyboard did not take the keys of profile 1.",
                                           0),
              0u)
        << f.prompter.messages[0];
}

TEST_P(Flows, ABackupThatCannotBeWrittenIsReported) {
    f.keyboardOnProfile(0);
    const auto folder = f.temp.path() / "taken.fwc";
    // A directory with the file's name makes the backup fail to write. The user is told, and
    // nothing is sent.
    std::filesystem::create_directories(folder);  // a folder stands where the file would go
    f.prompter.file = folder;
    f.controller.onBackup();
    f.settle();
    ASSERT_FALSE(f.windowLink.messages().empty());
    EXPECT_EQ(f.windowLink.messages().back(),
              "The settings could not be saved to this file. Please check that its folder exists "
              "and can be written and that the disk is not full, then back up again.");
    EXPECT_TRUE(f.sent().empty());
}

INSTANTIATE_TEST_SUITE_P(BothControllers, Flows, ::testing::Values(kModel7903, kModel505B),
                         [](const ::testing::TestParamInfo<KeyboardModel>& model) {
                             // The test names are chosen by vendor id, so each instantiation is
                             // labelled after its model.
                             return model.param.vendorId == 0x0C45 ? std::string("C45_7903")
                                                                   : std::string("320F_505B");
                         });

}  // namespace
}  // namespace quillmar::testing
