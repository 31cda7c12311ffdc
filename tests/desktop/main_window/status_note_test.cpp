// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The status note: which text each result shows, for how long, and that Apply, backup, restore,
// a profile switch and the firmware hand-off show it (against the simulated keyboard). Also the
// help page of each language.
#include <gtest/gtest.h>

#include <fstream>

#include "desktop/main_window/help_page.h"
#include "desktop/main_window/status_note.h"
#include "keys/key_function_record.h"
#include "tests/desktop/main_window/window_fixture.h"

namespace quillmar::testing {
namespace {

// Slot and value of the edit that gives Apply something to write.
constexpr int kKeyQ = 0x10;
constexpr int kKeyW = 0x11;

// Builds a SingleKey record with the given code as its value. This is the edit the tests put into
// the window.
KeyFunctionRecord singleKey(int code) {
    KeyFunctionRecord record;
    record.type = KeyFunctionType::SingleKey;
    record.value = code;
    return record;
}

// One row of the expected table: an event, the language key its note shows, and whether it counts
// as a failure. A failure note stays up for the longer time.
struct NoteCase {
    StatusEvent event;
    const char* key;
    bool failure;
};

TEST(StatusNoteText, EachResultHasItsTextAndFailuresStayLonger) {
    const NoteCase cases[] = {
        {StatusEvent::Applied, "MAIN_NOTE_APPLIED", false},
        {StatusEvent::ApplyFailed, "MAIN_NOTE_APPLY_FAILED", true},
        {StatusEvent::BackedUp, "MAIN_NOTE_BACKED_UP", false},
        {StatusEvent::BackupFailed, "MAIN_NOTE_BACKUP_FAILED", true},
        {StatusEvent::Restored, "MAIN_NOTE_RESTORED", false},
        {StatusEvent::RestoreRefused, "MAIN_NOTE_RESTORE_REFUSED", true},
        {StatusEvent::RestoreNotWritten, "MAIN_NOTE_RESTORE_NOT_WRITTEN", true},
        {StatusEvent::ProfileSwitched, "MAIN_NOTE_PROFILE", false},
        {StatusEvent::ProfileSwitchFailed, "MAIN_NOTE_PROFILE_FAILED", true},
        {StatusEvent::FirmwareStarted, "MAIN_NOTE_FIRMWARE", false},
        {StatusEvent::FirmwareFailed, "MAIN_NOTE_FIRMWARE_FAILED", true},
    };
    // Each event must map to its own key and failure flag. The shown time depends on the flag
    // alone: kStatusNoteFailureShownMs for failures and kStatusNoteShownMs otherwise.
    for (const NoteCase& c : cases) {
        const StatusNoteText note = statusNoteText(c.event);
        EXPECT_EQ(note.key, c.key);
        EXPECT_EQ(note.failure, c.failure) << c.key;
        EXPECT_EQ(note.shownMs, c.failure ? kStatusNoteFailureShownMs : kStatusNoteShownMs)
            << c.key;
    }
    // Checks the rule the table relies on, that a failure note stays up longer than a success
    // note.
    EXPECT_GT(kStatusNoteFailureShownMs, kStatusNoteShownMs);
}

class StatusNotes : public ::testing::Test {
protected:
    // The note on screen now, with its timer.
    void expectNote(const std::string& text, bool failure) {
        // Checks only the newest note, since earlier ones stay in notes. Exactly one status-note
        // timer must be running, with the time that matches failure.
        ASSERT_FALSE(f.view.notes.empty());
        EXPECT_EQ(f.view.notes.back(), text);
        EXPECT_TRUE(f.view.noteShown);
        EXPECT_EQ(f.view.noteFailure, failure);
        ASSERT_EQ(f.view.timers.count(kTimerStatusNote), 1U);
        EXPECT_EQ(f.view.timers.at(kTimerStatusNote),
                  failure ? kStatusNoteFailureShownMs : kStatusNoteShownMs);
    }

    WindowFixture f;
};

TEST_F(StatusNotes, ApplySaysItWroteAndTheNoteGoesWhenItsTimeIsUp) {
    f.keyboardOnProfile(0);
    f.setRecord(0, kKeyQ, singleKey(kKeyW));
    f.controller.onApply();
    f.settle();
    expectNote("Your changes were written to the keyboard.", false);

    // Stands in for the timer firing: the note hides and its timer is removed.
    f.controller.onStatusNoteTimer();
    EXPECT_FALSE(f.view.noteShown);
    EXPECT_EQ(f.view.timers.count(kTimerStatusNote), 0U);
}

TEST_F(StatusNotes, AnApplyTheKeyboardRefusesSaysSo) {
    f.keyboardOnProfile(0);
    f.setRecord(0, kKeyQ, singleKey(kKeyW));
    // All writes fail, so Apply's group cannot reach the keyboard and the edit stays unapplied.
    f.link.keyboard.setFaultPlan({.failWrites = 1000});
    f.controller.onApply();
    f.settle();
    expectNote("Apply failed: your changes are kept but not on the keyboard.", true);
    EXPECT_TRUE(f.controller.activity().settingsDirty());
}

TEST_F(StatusNotes, BackupAndRestoreSayWhetherTheyWorked) {
    f.keyboardOnProfile(0);
    // The path is given without an extension. The restore below finds the backup at saved.fwc, so
    // the backup writes it there.
    f.prompter.file = f.temp.path() / "saved";
    f.controller.onBackup();
    f.settle();
    expectNote("Backup saved.", false);

    f.prompter.file = f.temp.path() / "saved.fwc";
    f.controller.onRestore();
    f.settle();
    expectNote("The backup was restored to the keyboard.", false);

    // A folder where the file would go: nothing written.
    const auto folder = f.temp.path() / "taken.fwc";
    // The path already exists as a folder, so the backup cannot create its file there.
    std::filesystem::create_directories(folder);
    f.prompter.file = folder;
    f.controller.onBackup();
    f.settle();
    expectNote("Backup failed: the file was not written.", true);

    // A file that fails the check is not used.
    const auto bad = f.temp.path() / "bad.fwc";
    // 100 copies of one byte, which the restore's check rejects before anything is sent.
    std::ofstream(bad) << std::string(100, '\7');
    f.prompter.file = bad;
    f.controller.onRestore();
    f.settle();
    expectNote("Restore failed: the file was not used.", true);
}

TEST_F(StatusNotes, AProfileSwitchNamesTheProfileNowActive) {
    f.keyboardOnProfile(0);
    // Button index 2 is announced to the user as Profile 3, counted from one.
    f.controller.onProfileButton(2);
    f.settle();
    expectNote("Profile 3 is active.", false);
}

TEST_F(StatusNotes, TheFirmwareHandOffSaysWhetherTheUpdateProgramRuns) {
    // The argument tells whether the update program started. Each outcome has its own note, and
    // only false is a failure.
    f.controller.firmwareHandedOff(true);
    expectNote("The keyboard was handed to the update program.", false);
    f.controller.firmwareHandedOff(false);
    expectNote("The update program was not started.", true);
}

TEST_F(StatusNotes, ANewNoteReplacesTheOldOneAndALanguageChangeRelabelsIt) {
    // A failure note comes first and a success note is shown over it. The flag and timer must
    // switch to the success's values.
    f.controller.firmwareHandedOff(false);
    f.controller.note().show(StatusEvent::ProfileSwitched, 1);
    expectNote("Profile 2 is active.", false);  // with a success's shorter time
    {
        // Saved here and reinstalled after relabel, so the Chinese texts do not carry into later
        // tests.
        const auto previous = languageTexts();
        // Installs the texts for kLanguageChinese with a fixed system-language callback. relabel()
        // then redraws the note on screen in that language.
        installLanguageTexts(std::make_shared<const LanguageTexts>(
            LanguageSetup{sourceDataFolder(), UserRegistryKey{},
                          [] { return std::uint16_t{0x0804}; }, kLanguageChinese}));
        f.controller.relabel();
        installLanguageTexts(previous);
    }
    EXPECT_EQ(f.view.notes.back(), "情景模式2 已启用。");
    // Nothing shown: nothing to relabel.
    f.controller.onStatusNoteTimer();
    // Once the timer has hidden the note, a relabel must add no entry and must not show the note
    // again.
    const std::size_t shown = f.view.notes.size();
    f.controller.relabel();
    EXPECT_EQ(f.view.notes.size(), shown);
    EXPECT_FALSE(f.view.noteShown);
}

TEST(HelpPage, EachLanguageHasItsPageAndChineseFallsBackToEnglish) {
    TempFolder folder;
    // With no localised file present, language 0 falls back to index.html. Once index_zh_CN.html
    // exists, language 0 uses it, while language 1 keeps index.html.
    EXPECT_EQ(helpPage(folder.path(), 0), folder.path() / "index.html");
    std::ofstream(folder.path() / "index_zh_CN.html") << "<html></html>";
    EXPECT_EQ(helpPage(folder.path(), 0), folder.path() / "index_zh_CN.html");
    EXPECT_EQ(helpPage(folder.path(), 1), folder.path() / "index.html");
    // The shipped help folder has both.
    const auto shipped = sourceDataFolder() / "Help";
    EXPECT_TRUE(std::filesystem::is_regular_file(helpPage(shipped, 0)));
    EXPECT_EQ(helpPage(shipped, 0).filename(), "index_zh_CN.html");
    EXPECT_TRUE(std::filesystem::is_regular_file(helpPage(shipped, 1)));
}

}  // namespace
}  // namespace quillmar::testing
