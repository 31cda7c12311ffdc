// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One opening of the key-assignment dialog: routing its key events, its pages, and Apply built as
// a commit and installed into the settings image in one step.
#include "desktop/key_assignment/key_assignment_session.h"

#include <gtest/gtest.h>

#include <ostream>

#include "store/image_format.h"
#include "store/settings_image.h"
#include "tests/desktop/key_assignment/answering_prompter.h"
#include "tests/desktop/key_assignment/native_keys.h"
#include "tests/store/store_fixture.h"

namespace quillmar {
namespace {

using namespace testing;

constexpr int kKeyA = 0x1E;
constexpr int kKeyC = 0x2E;
constexpr int kKeyD = 0x20;
constexpr int kButtonA = 1058;

KeyFunctionRecord recordOf(KeyFunctionType type, std::int32_t value = 0, std::uint16_t extra = 0) {
    // Fills only the three fields that Apply writes; every other field, such as mark, keeps its
    // default, so tests can compare whole records with operator==.
    KeyFunctionRecord record;
    record.type = type;
    record.value = value;
    record.extra = extra;
    return record;
}

MacroBlock macroOf(std::uint16_t id, std::u16string name) {
    MacroBlock block;
    block.identifier = id;
    block.name = std::move(name);
    // The same two-action list goes into every block, so blocks built here differ only in
    // identifier and name.
    block.actions = {{10, 0x1E, 0}, {0, 0x1E, 1}};
    return block;
}

// The settings image the dialog works on, and Apply as the dialog widget runs it.
struct Image {
    // Starts from the default image, so each test sets only the records and macros it checks.
    Image() { content = defaultImageContent(); }

    KeyAssignmentSession open(int keyIndex, int controlId, int profile) const {
        // A profile outside 0..2 reads its record from block 0, but the session still gets the raw
        // profile. The no-profile test relies on this: -1 and 3 open without a crash and are
        // refused at Apply.
        const std::size_t block =
            profile >= 0 && profile <= 2 ? static_cast<std::size_t>(profile) : 0;
        const KeyFunctionRecord record =
            keyIndex == kNoKeyIndex ? KeyFunctionRecord{}
                                    : content.record(block, static_cast<std::size_t>(keyIndex));
        return KeyAssignmentSession({keyIndex, controlId}, record, profile, content.macros, false);
    }

    // Drives Apply in three steps: prepare a commit, install it into the image, then tell the
    // session. A refused commit returns before the image, macro list or side texts are touched.
    bool apply(KeyAssignmentSession& session) {
        KeyAssignmentCommit commit = session.prepareApply();
        if (!commit.ok()) {
            return false;
        }
        // Copied before the commit is moved into installKeyAssignment, because session.applied
        // needs it afterwards.
        const KeyFunctionRecord record = commit.record;
        // The install gets the record area after the header, plus the macro list and side texts.
        // Tests that expect an untouched image after a failure depend on it installing all of this
        // or none of it.
        const bool installed = installKeyAssignment(
            std::move(commit),
            {std::span(content.image).subspan(kRecordsOffset), content.macros, content.sideTexts});
        // The session learns of the new record only when the install succeeded, so modified()
        // stays set after a failed Apply.
        if (installed) {
            session.applied(record);
        }
        return installed;
    }

    // Every Macro record plays a macro of the list: none is left pointing at a macro that the
    // installed list does not have (or would play macro 0 by accident).
    bool everyMacroRecordHasItsMacro() const {
        for (std::size_t i = 0; i < kKeyFunctionRecordCount; ++i) {
            // Walks every block's records in order; index i is record i % 512 of block i / 512.
            // For example, i = 542 is block 1, record 30.
            const KeyFunctionRecord r = content.record(i / 512, i % 512);
            if (r.type == KeyFunctionType::Macro && findMacro(content.macros, r.value) == nullptr) {
                return false;
            }
        }
        return true;
    }

    ImageContent content;
};

TEST(SessionKeys, GoToTheArmedCaptureOnTheSingleKeyPageAndToTheRecorderWhileRecording) {
    Image image;
    image.content.macros = {macroOf(1, u"m")};
    KeyAssignmentSession session = image.open(kKeyA, kButtonA, 0);
    ASSERT_TRUE(session.armCapture());
    // In the outcome, the first flag means the dialog swallowed the event. The second is set only
    // when the event took a key: repeats and releases give false.
    EXPECT_EQ(session.onKeyEvent(press(kEvB), 0), (KeyEventOutcome{true, true}));
    EXPECT_EQ(session.assignment().capturedKey(), 0x030);

    ASSERT_TRUE(session.choosePage(AssignmentPage::Media));
    // On the media page the session consumes nothing, so Tab stays free for focus moves.
    EXPECT_EQ(session.onKeyEvent(press(kEvTab), 4), (KeyEventOutcome{false, false}))
        << "the media page leaves Tab to the widgets";

    ASSERT_TRUE(session.choosePage(AssignmentPage::Macro));
    EXPECT_EQ(session.macroEditor().selectedMacro(), 0u) << "the first macro is selected";
    EXPECT_EQ(session.onKeyEvent(press(kEvA), 5), (KeyEventOutcome{false, false}))
        << "no recording runs";
    EXPECT_FALSE(session.takingKeys());
    // The selected macro starts with two actions, so the one recorded press makes three.
    ASSERT_TRUE(session.macroEditor().startRecording(10));
    EXPECT_TRUE(session.takingKeys());
    EXPECT_FALSE(session.helpAllowed());
    EXPECT_EQ(session.onKeyEvent(press(kEvA), 15), (KeyEventOutcome{true, true}));
    EXPECT_EQ(session.macroEditor().actions().size(), 3u);

    // Stopping the recording on page change is what lets help be shown again.
    ASSERT_TRUE(session.choosePage(AssignmentPage::Function));
    EXPECT_FALSE(session.macroEditor().recording()) << "leaving the macro page stops it";
    EXPECT_TRUE(session.helpAllowed());
}

// The capture never holds the keyboard: it takes keys only between arming and the one key taken.
TEST(SessionCapture, TakesOneKeyPerArmingAndLeavesEveryOtherKeyToTheDialog) {
    Image image;
    KeyAssignmentSession session = image.open(kKeyA, kButtonA, 0);
    EXPECT_FALSE(session.captureArmed()) << "opening arms nothing";
    // Unarmed, even B is left to the dialog, and neither the captured key nor modified() changes.
    for (const auto& key : {kEvTab, kEvEsc, kEvEnter, kEvB}) {
        EXPECT_EQ(session.onKeyEvent(press(key), 0), (KeyEventOutcome{false, false}))
            << "unarmed, key " << key << " is the dialog's";
    }
    EXPECT_EQ(session.assignment().capturedKey(), kNoKey);
    EXPECT_FALSE(session.modified());

    // Tab, Esc and Enter can be assigned once the capture is armed; each disarms it.
    for (const auto& [key, code] :
         {std::pair{kEvTab, KeyCode{0x00F}}, std::pair{kEvEsc, kKeyEscape},
          std::pair{kEvEnter, KeyCode{0x01C}}}) {
        ASSERT_TRUE(session.armCapture());
        EXPECT_TRUE(session.takingKeys());
        EXPECT_EQ(session.onKeyEvent(press(key), 1), (KeyEventOutcome{true, true}));
        EXPECT_EQ(session.assignment().capturedKey(), code);
        EXPECT_FALSE(session.captureArmed()) << "one key per arming";
        // The key that was taken stays swallowed until it is released, even though the capture has
        // already disarmed.
        EXPECT_EQ(session.onKeyEvent(repeat(key), 2), (KeyEventOutcome{true, false}))
            << "a held key's repeats stay swallowed";
        EXPECT_EQ(session.onKeyEvent(release(key), 2), (KeyEventOutcome{true, false}));
        // The next Tab is not consumed and leaves the captured code alone, which proves the
        // capture took only one key.
        EXPECT_EQ(session.onKeyEvent(press(kEvTab), 3), (KeyEventOutcome{false, false}));
        EXPECT_EQ(session.assignment().capturedKey(), code) << "Tab now moves the focus";
    }

    // Armed: the release of the Enter that armed it and a media key take nothing.
    ASSERT_TRUE(session.armCapture());
    // The Enter that armed the box releases after arming. Swallowing it without taking it keeps
    // Enter from being captured by accident.
    EXPECT_EQ(session.onKeyEvent(release(kEvEnter), 4), (KeyEventOutcome{true, false}));
    // Media keys pass through and keep the capture armed, so the following B is still taken.
    EXPECT_EQ(session.onKeyEvent(press(kEvMute), 5), (KeyEventOutcome{false, false}));
    EXPECT_TRUE(session.captureArmed());
    EXPECT_EQ(session.onKeyEvent(press(kEvB), 6), (KeyEventOutcome{true, true}));
    EXPECT_EQ(session.assignment().capturedKey(), 0x030);
}

TEST(SessionCapture, LeavingTheBoxThePageOrKeyboardModeDisarms) {
    using Leave = std::function<void(KeyAssignmentSession&)>;
    // Each way out of the armed box, run against a fresh image. Each must leave the capture
    // unarmed and Tab unconsumed.
    const std::vector<std::pair<const char*, Leave>> leaves = {
        {"the key box", [](KeyAssignmentSession& s) { EXPECT_TRUE(s.disarmCapture()); }},
        {"the window", [](KeyAssignmentSession& s) { s.focusLost(0); }},
        {"the page", [](KeyAssignmentSession& s) { s.choosePage(AssignmentPage::Function); }},
        {"keyboard mode", [](KeyAssignmentSession& s) { s.chooseMode(SingleKeyMode::Mouse); }},
        {"Clear", [](KeyAssignmentSession& s) { s.clear(); }},
        {"closing", [](KeyAssignmentSession& s) { s.close(); }},
    };
    for (const auto& [name, leave] : leaves) {
        Image image;
        // A SingleKey record gives Clear something to clear.
        image.content.setRecord(0, kKeyA, recordOf(KeyFunctionType::SingleKey, 0x030));
        KeyAssignmentSession session = image.open(kKeyA, kButtonA, 0);
        ASSERT_TRUE(session.armCapture()) << name;
        leave(session);
        EXPECT_FALSE(session.captureArmed()) << name;
        EXPECT_FALSE(session.takingKeys()) << name;
        EXPECT_FALSE(session.onKeyEvent(press(kEvTab), 0).consumed) << name;
    }

    Image image;
    KeyAssignmentSession session = image.open(kKeyA, kButtonA, 0);
    // Mouse mode and the media page have no key box, so arming fails and no keys are taken.
    session.chooseMode(SingleKeyMode::Mouse);
    EXPECT_FALSE(session.armCapture()) << "mouse mode has no key box";
    session.choosePage(AssignmentPage::Media);
    EXPECT_FALSE(session.armCapture()) << "nor has the media page";
    EXPECT_FALSE(session.takingKeys());
}

TEST(SessionKeys, AKeyHeldWhenThePageWasLeftIsCapturedAgainLater) {
    Image image;
    KeyAssignmentSession session = image.open(kKeyA, kButtonA, 0);
    // B is pressed and never released. The session must not treat the later presses as repeats of
    // the held key after the page change or the lost focus.
    session.armCapture();
    session.onKeyEvent(press(kEvB), 0);
    session.choosePage(AssignmentPage::Media);
    session.choosePage(AssignmentPage::SingleKey);
    session.clear();
    session.armCapture();
    EXPECT_EQ(session.onKeyEvent(press(kEvB), 1), (KeyEventOutcome{true, true}));
    session.focusLost(0);
    session.clear();
    session.armCapture();
    EXPECT_EQ(session.onKeyEvent(press(kEvB), 2), (KeyEventOutcome{true, true}));
    // Arming again with no focus loss in between still takes the same held key.
    session.armCapture();
    EXPECT_EQ(session.onKeyEvent(press(kEvB), 3), (KeyEventOutcome{true, true}))
        << "still held (its release never came), yet taken after a new arming";
}

TEST(SessionOpening, AMacroRecordSelectsItsMacroOrTheFirst) {
    Image image;
    // Records hold macro identifiers, but selectedMacro() is a position in the list. Identifier 4
    // is at position 1, and a missing identifier 5 falls back to position 0.
    image.content.macros = {macroOf(1, u"a"), macroOf(4, u"b"), macroOf(6, u"c")};
    image.content.setRecord(0, kKeyA, recordOf(KeyFunctionType::Macro, 4, 2));
    EXPECT_EQ(image.open(kKeyA, kButtonA, 0).macroEditor().selectedMacro(), 1u);
    image.content.setRecord(0, kKeyA, recordOf(KeyFunctionType::Macro, 5, 2));
    EXPECT_EQ(image.open(kKeyA, kButtonA, 0).macroEditor().selectedMacro(), 0u)
        << "a macro that no longer exists";
    EXPECT_EQ(image.open(264, 1143, 0).macroEditor().selectedMacro(), 0u)
        << "macro-only mode shows the macro page with the first macro";
    // With the default record, nothing selects a macro until the macro page is chosen.
    EXPECT_FALSE(image.open(kKeyD, 1059, 0).macroEditor().selectedMacro().has_value())
        << "the macro page is not shown yet";
}

TEST(SessionApply, StoresTheRecordOfTheActiveProfileAndNothingElse) {
    Image image;
    KeyFunctionRecord marked = recordOf(KeyFunctionType::Default);
    // mark is not one of the fields Apply writes. Setting it shows that installing leaves it in
    // place.
    marked.mark = 1;
    image.content.setRecord(1, kKeyA, marked);
    const ImageBytes before = image.content.image;
    KeyAssignmentSession session = image.open(kKeyA, kButtonA, 1);
    EXPECT_FALSE(session.modified());
    session.armCapture();
    session.onKeyEvent(press(kEvB), 0);
    EXPECT_TRUE(session.modified());
    ASSERT_TRUE(image.apply(session));
    EXPECT_FALSE(session.modified());

    // 64 + 8192 * 1 + 16 * 30 = 8736. That is the record area start the test assumes, plus one
    // block of 512 records of 16 bytes each, plus record 30 (kKeyA) of block 1. Its type byte is
    // at +0 and its value at +4.
    const std::size_t offset = 64 + 8192 * 1 + 16 * 30;
    ImageBytes expected = before;
    expected[offset] = 2;         // SingleKey
    expected[offset + 4] = 0x30;  // B
    // Only the type and value bytes differ: extra stays 0 for a SingleKey record, and mark is
    // untouched.
    EXPECT_EQ(image.content.image, expected) << "only the record's type, extra and value";
    EXPECT_EQ(image.content.record(1, kKeyA).mark, 1u);
}

TEST(SessionApply, WithoutAProfileNothingIsStoredAndTheUserIsToldWhy) {
    EnglishTexts english;
    // -1 and 3 stand for the keyboard reporting no usable profile.
    for (int profile : {-1, 3}) {
        Image image;
        image.content.macros = {macroOf(1, u"a")};
        image.content.setRecord(0, kKeyA, recordOf(KeyFunctionType::Media, 2));
        const ImageContent before = image.content;
        KeyAssignmentSession session = image.open(kKeyA, kButtonA, profile);
        // Without a profile the session ignores the block 0 Media record it was given and shows
        // Default.
        EXPECT_EQ(session.assignment().page(), AssignmentPage::SingleKey) << "shows Default";
        session.armCapture();
        session.onKeyEvent(press(kEvB), 0);
        session.choosePage(AssignmentPage::Macro);
        AnsweringPrompter prompter;
        // A new macro is added too, so the test also proves that a refused commit drops macro list
        // changes.
        session.macroEditor().addMacro(prompter);
        const KeyAssignmentCommit commit = session.prepareApply();
        EXPECT_FALSE(commit.ok());
        EXPECT_EQ(commit.refusalKey, "COMPOSITE_NO_PROFILE");
        EXPECT_EQ(refusalText(commit),
                  "No profile is selected on the keyboard, so this key can't be changed now. "
                  "Choose profile 1, 2 or 3 on the keyboard, then open this window again.");
        // The same refusal reaches the Image helper, so it returns false before anything is
        // installed.
        EXPECT_FALSE(image.apply(session));
        EXPECT_EQ(image.content.image, before.image) << profile;
        EXPECT_EQ(image.content.macros, before.macros) << "not even the macro list";
    }
}

TEST(SessionApply, AReusedIdentifierReleasesTheKeysOfTheDeletedMacro) {
    Image image;
    image.content.macros = {macroOf(1, u"One"), macroOf(2, u"Two"), macroOf(3, u"Three")};
    // Macro 2 is used in blocks 0 and 2. Block 1 holds one record with a live macro (3) and one
    // pointing at identifier 0, which no macro has.
    image.content.setRecord(0, kKeyC, recordOf(KeyFunctionType::Macro, 2, 1));
    image.content.setRecord(2, kKeyC, recordOf(KeyFunctionType::Macro, 2, 1));
    image.content.setRecord(1, kKeyA, recordOf(KeyFunctionType::Macro, 3, 1));
    image.content.setRecord(1, kKeyD, recordOf(KeyFunctionType::Macro, 0, 1));

    KeyAssignmentSession session = image.open(kKeyD, 1059, 0);
    session.choosePage(AssignmentPage::Macro);
    MacroEditor& editor = session.macroEditor();
    // Index 1 is identifier 2. With answers set to one yes, the prompter agrees to the one
    // question, which asks about the keys using it.
    editor.selectMacro(1);
    AnsweringPrompter prompter;
    prompter.answers = {true};
    const auto keysUse = [&](std::uint16_t id) {
        return anyKeyUsesMacro(std::span(image.content.image).subspan(kRecordsOffset), id);
    };
    ASSERT_EQ(editor.deleteSelectedMacro(keysUse, prompter), DeleteMacroResult::Deleted);
    EXPECT_EQ(prompter.questions.size(), 1u);
    // Add reuses the freed identifier 2. At Apply, records still pointing at 2 must not silently
    // move to the new macro.
    ASSERT_EQ(editor.addMacro(prompter), AddMacroResult::Added);
    ASSERT_EQ(editor.selectedBlock()->identifier, 2);
    ASSERT_TRUE(session.pickMacro());  // the window picks the macro Add makes
    ASSERT_TRUE(image.apply(session));

    // The install resets the deleted macro's keys in every block, not only the active profile's.
    EXPECT_EQ(image.content.record(0, kKeyC).type, KeyFunctionType::Default);
    EXPECT_EQ(image.content.record(2, kKeyC).type, KeyFunctionType::Default) << "every block";
    EXPECT_EQ(image.content.record(1, kKeyA), recordOf(KeyFunctionType::Macro, 3, 1));
    // The dangling identifier 0 is mended to the first macro in the list, identifier 1.
    EXPECT_EQ(image.content.record(1, kKeyD), recordOf(KeyFunctionType::Macro, 1, 1))
        << "a Macro record without a macro takes the first";
    EXPECT_EQ(image.content.record(0, kKeyD), recordOf(KeyFunctionType::Macro, 2, 1))
        << "the key gets the new macro 2";
    ASSERT_EQ(image.content.macros.size(), 3u);
    // The new macro goes at the end of the list, so the order is 1, 3, 2 rather than sorted by
    // identifier.
    EXPECT_EQ(macroIdentifiers(image.content.macros), (std::vector<std::uint16_t>{1, 3, 2}));
    for (const MacroBlock& block : image.content.macros) {
        // Installing clears the new-macro flag on every block.
        EXPECT_EQ(block.newFlag, 0);
    }
    EXPECT_TRUE(image.everyMacroRecordHasItsMacro());

    // Applied: the new macro is an ordinary one now, so deleting it asks about its key.
    EXPECT_EQ(editor.deleteSelectedMacro(keysUse, prompter), DeleteMacroResult::Kept);
}

TEST(SessionApply, AnEmptyMacroListReleasesEveryMacroKey) {
    Image image;
    image.content.macros = {macroOf(1, u"One")};
    image.content.setRecord(0, kKeyC, recordOf(KeyFunctionType::Macro, 1, 1));
    image.content.setRecord(0, kKeyA, recordOf(KeyFunctionType::Macro, 1, 1));
    KeyAssignmentSession session = image.open(kKeyA, kButtonA, 0);
    AnsweringPrompter prompter;
    prompter.answers = {true};
    // The lambda claims every identifier is in use, and the yes answer confirms the delete of the
    // only macro.
    session.macroEditor().deleteSelectedMacro([](std::uint16_t) { return true; }, prompter);
    ASSERT_TRUE(image.apply(session));
    // With the list empty, every Macro record is reset to Default, including kKeyC, whose dialog
    // was never opened.
    EXPECT_TRUE(image.content.macros.empty());
    EXPECT_EQ(image.content.record(0, kKeyA).type, KeyFunctionType::Default);
    EXPECT_EQ(image.content.record(0, kKeyC).type, KeyFunctionType::Default);
}

TEST(SessionApply, AnUntouchedProgramOrTextKeyKeepsItsSideText) {
    for (KeyFunctionType type : {KeyFunctionType::LaunchProgram, KeyFunctionType::TextBlock}) {
        Image image;
        image.content.setRecord(1, kKeyA, recordOf(type));
        // Side texts are indexed by block * 512 + key, here 512 + 30 = 542.
        const std::size_t slot = 512 * 1 + kKeyA;
        image.content.sideTexts[slot] = u"/usr/bin/true";
        // An Apply with no changes still installs the record, and it must keep the path stored
        // beside it.
        KeyAssignmentSession untouched = image.open(kKeyA, kButtonA, 1);
        ASSERT_TRUE(image.apply(untouched));
        EXPECT_EQ(image.content.record(1, kKeyA).type, type);
        EXPECT_EQ(image.content.sideTexts[slot], std::u16string(u"/usr/bin/true"));

        KeyAssignmentSession changed = image.open(kKeyA, kButtonA, 1);
        changed.choosePage(AssignmentPage::Media);
        // Choosing a media entry replaces the record's type, so the side text is removed instead
        // of being left orphaned.
        changed.assignment().chooseMediaEntry(0);
        ASSERT_TRUE(image.apply(changed));
        EXPECT_EQ(image.content.record(1, kKeyA).type, KeyFunctionType::Media);
        EXPECT_FALSE(image.content.sideTexts[slot].has_value()) << "a media key has no path";
    }
}

TEST(SessionApply, TheMacrosButtonStoresTheMacroListAndNoKey) {
    Image image;
    image.content.macros = {macroOf(1, u"One")};
    // A G-key record that must survive an Apply that writes no record.
    image.content.setRecord(0, kFirstGKeyIndex + 8, recordOf(KeyFunctionType::Media, 3));
    const ImageBytes before = image.content.image;
    // With no key index, control 1007 opens on the macro page. There is no record to write, only
    // the macro list.
    KeyAssignmentSession session = image.open(kNoKeyIndex, 1007, 0);
    EXPECT_EQ(session.assignment().page(), AssignmentPage::Macro);
    EXPECT_FALSE(session.okEnabled()) << "nothing done yet";
    AnsweringPrompter prompter;
    ASSERT_EQ(session.macroEditor().addMacro(prompter), AddMacroResult::Added);
    // With no key, pickMacro has nothing to assign, and commit.storesRecord() confirms that no
    // record is written.
    EXPECT_FALSE(session.pickMacro()) << "no key takes the new macro";
    EXPECT_TRUE(session.okEnabled());
    const KeyAssignmentCommit commit = session.prepareApply();
    EXPECT_FALSE(commit.storesRecord());
    ASSERT_TRUE(image.apply(session));
    EXPECT_EQ(image.content.macros.size(), 2u);
    EXPECT_EQ(image.content.image, before) << "G9 and every other key keep their records";
    // After a successful Apply OK stays enabled and closes the dialog, even though nothing is
    // modified any more.
    EXPECT_TRUE(session.okEnabled()) << "OK closes after an Apply";
}

TEST(SessionApply, AMacroBecomesTheKeysOnlyWhenPicked) {
    Image image;
    image.content.macros = {macroOf(1, u"One"), macroOf(2, u"Two")};
    image.content.setRecord(0, kKeyA, recordOf(KeyFunctionType::SingleKey, 0x030));
    KeyAssignmentSession session = image.open(kKeyA, kButtonA, 0);
    ASSERT_TRUE(session.choosePage(AssignmentPage::Macro));
    // Only pickMacro turns the macro page into a choice, so neither modified() nor OK reacts to
    // merely visiting it.
    EXPECT_FALSE(session.modified()) << "looking at the macro page is no choice";
    EXPECT_FALSE(session.okEnabled());
    session.macroEditor().selectMacro(1);
    ASSERT_TRUE(session.pickMacro());
    ASSERT_TRUE(image.apply(session));
    // Position 1 becomes identifier 2, and the extra field is set to 1 for a macro record.
    EXPECT_EQ(image.content.record(0, kKeyA), recordOf(KeyFunctionType::Macro, 2, 1));
}

TEST(SessionApply, ARefusedOrImpossibleCommitChangesNothing) {
    Image image;
    image.content.macros = {macroOf(1, u"One")};
    image.content.setRecord(0, kKeyC, recordOf(KeyFunctionType::Macro, 1, 1));
    const ImageContent before = image.content;
    // Calls the install directly, so each bad commit is checked without the session's own refusal
    // in front.
    const auto install = [&](KeyAssignmentCommit commit) {
        return installKeyAssignment(std::move(commit),
                                    {std::span(image.content.image).subspan(kRecordsOffset),
                                     image.content.macros, image.content.sideTexts});
    };
    KeyAssignmentCommit tooMany;
    // A valid Disabled record shows that too many macros sink the whole commit, not just the list.
    tooMany.record = recordOf(KeyFunctionType::Disabled);
    tooMany.macros.assign(101, macroOf(1, u"x"));
    EXPECT_FALSE(macroListInstallable(tooMany.macros));
    EXPECT_FALSE(install(tooMany));
    KeyAssignmentCommit tooLong;
    tooLong.macros = {macroOf(1, u"x")};
    // One overlong macro is enough for the list to be refused.
    tooLong.macros[0].actions.resize(4001);
    EXPECT_FALSE(install(tooLong));
    KeyAssignmentCommit refused;
    refused.refusalKey = "COMPOSITE_NO_PROFILE";
    // A commit that carries a refusal key installs nothing, even if its other fields are fine.
    EXPECT_FALSE(install(refused));
    KeyAssignmentCommit outside;
    // Block 4 is past the profile blocks that this image uses.
    outside.block = 4;
    EXPECT_FALSE(install(outside));
    // The image and macro list are compared only once, after all four attempts, so none of them
    // may have written anything.
    EXPECT_EQ(image.content.image, before.image);
    EXPECT_EQ(image.content.macros, before.macros);
}

}  // namespace
}  // namespace quillmar
