// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key-assignment dialog's decisions: what it shows for a record, and which record each choice
// makes.
#include "desktop/key_assignment/key_assignment.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <optional>
#include <string>

#include "tests/store/store_fixture.h"

namespace quillmar {
namespace {

// Key index of the ordinary key that most cases edit. Capturing 0x01E on it builds Default, as
// TheKeyItselfIsDefault shows, so a key captured as its own code gives it no assignment.
constexpr int kKeyA = 0x1E;
// Key index of the G1 slot. For G-key slots the record's extra field carries the key's identifier:
// 0x0301 here. A capture or a clear keeps that identifier, but a macro replaces it with the cycle
// count.
constexpr int kSlotG1 = 256;
// Key index of the G10 slot. G10Cleared shows that its identifier 0x1301 survives a clear, while
// the type and value reset to Default and 0.
constexpr int kSlotG10 = 265;

// Sets only type, value and extra. Mark and spare keep KeyFunctionRecord's default values, so
// EXPECT_EQ on whole records also checks that those two fields pass through unchanged.
KeyFunctionRecord recordOf(KeyFunctionType type, std::int32_t value = 0, std::uint16_t extra = 0) {
    KeyFunctionRecord record;
    record.type = type;
    record.value = value;
    record.extra = extra;
    return record;
}

// One parameterised case for Choice. It holds the record the dialog opens with, the key index
// edited and the user's actions. It also holds the macro-page selection handed to buildRecord, the
// record expected back and whether the key's side text survives.
struct ChoiceCase {
    std::string name;
    KeyFunctionRecord opened;
    int keyIndex;
    std::function<void(KeyAssignment&)> choose;
    std::optional<MacroChoice> macro;  // what the macro page has selected
    KeyFunctionRecord expected;
    // Defaults to false, so only the LaunchProgram and TextBlock cases set it.
    bool keepsSideText = false;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

// Fixture without state: each case builds its own KeyAssignment from GetParam().
class Choice : public ::testing::TestWithParam<ChoiceCase> {};

// Opens the dialog on c.opened, runs the case's actions and builds the record. keepsSideText is
// asked about the built record, not the opened one, so it depends on what the choices turned the
// record into.
TEST_P(Choice, BuildsTheRecordApplyStores) {
    const ChoiceCase& c = GetParam();
    // Control 1044 opens the normal page set. Profile 1 lies inside the accepted range 0 to 2, so
    // canStore holds and the dialog starts from c.opened rather than from Default.
    KeyAssignment assignment({c.keyIndex, 1044}, c.opened, 1);
    c.choose(assignment);
    const KeyFunctionRecord built = assignment.buildRecord(c.macro);
    EXPECT_EQ(built, c.expected);
    EXPECT_EQ(assignment.keepsSideText(built), c.keepsSideText);
}

// Type Default with value 0 and extra 0. It serves both as an opened record and as the result of a
// clear or of choices that change nothing.
const KeyFunctionRecord kDefault = recordOf(KeyFunctionType::Default);

// No-op choice. It shows that opening a record and building it without any action returns the
// record unchanged, for Disabled, StopMacro and the side-text types.
void nothing(KeyAssignment&) {}

// The last lambda names each instance after its case, so every name must be unique and a valid
// test identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, Choice,
    ::testing::Values(ChoiceCase{"CapturedB",
                                 kDefault,
                                 kKeyA,
                                 [](KeyAssignment& a) { a.takeCapturedKey(0x030); },
                                 {},
                                 recordOf(KeyFunctionType::SingleKey, 0x030)},
                      ChoiceCase{"CapturedLeftShift",
                                 kDefault,
                                 kKeyA,
                                 [](KeyAssignment& a) { a.takeCapturedKey(0x02A); },
                                 {},
                                 recordOf(KeyFunctionType::SingleKey, 0x02A)},
                      ChoiceCase{"MouseEntry4IsWheelDown",
                                 kDefault,
                                 kKeyA,
                                 [](KeyAssignment& a) {
                                     // The Mouse radio alone leaves the record as it was
                                     // (TheMouseRadioAloneChangesNothing), so the entry pick is
                                     // what produces 0x162.
                                     a.chooseMode(SingleKeyMode::Mouse);
                                     a.chooseMouseEntry(4);
                                 },
                                 {},
                                 recordOf(KeyFunctionType::SingleKey, 0x162)},
                      ChoiceCase{"TheMouseRadioAloneChangesNothing",
                                 kDefault,
                                 kKeyA,
                                 [](KeyAssignment& a) { a.chooseMode(SingleKeyMode::Mouse); },
                                 {},
                                 kDefault},
                      ChoiceCase{"TheShownMouseEntryPickedIsLeftClick",
                                 kDefault,
                                 kKeyA,
                                 [](KeyAssignment& a) {
                                     // Entry 0 is the one already shown in mouse mode. Picking it
                                     // explicitly still counts as a choice and sets 0x171, unlike
                                     // the radio alone.
                                     a.chooseMode(SingleKeyMode::Mouse);
                                     a.chooseMouseEntry(0);
                                 },
                                 {},
                                 recordOf(KeyFunctionType::SingleKey, 0x171)},
                      ChoiceCase{"LookingAtTheMediaPageChangesNothing",
                                 recordOf(KeyFunctionType::SingleKey, 0x030),
                                 kKeyA,
                                 [](KeyAssignment& a) { a.choosePage(AssignmentPage::Media); },
                                 {},
                                 recordOf(KeyFunctionType::SingleKey, 0x030)},
                      ChoiceCase{"LookingAtEveryPageChangesNothing",
                                 recordOf(KeyFunctionType::Media, 4), kKeyA,
                                 [](KeyAssignment& a) {
                                     // A macro selection is passed in this case, and visiting the
                                     // Macro page does not make buildRecord use it. Only
                                     // chooseMacro does, and the Media 4 record comes back
                                     // unchanged.
                                     a.choosePage(AssignmentPage::Function);
                                     a.choosePage(AssignmentPage::Macro);
                                     a.choosePage(AssignmentPage::SingleKey);
                                 },
                                 MacroChoice{2, 7}, recordOf(KeyFunctionType::Media, 4)},
                      ChoiceCase{"TheShownMediaEntryPickedIsAChoice",
                                 recordOf(KeyFunctionType::SingleKey, 0x030),
                                 kKeyA,
                                 [](KeyAssignment& a) {
                                     // The Media page already shows entry 0 here. Picking that
                                     // entry anyway turns the opened SingleKey record into Media
                                     // with value 0.
                                     a.choosePage(AssignmentPage::Media);
                                     a.chooseMediaEntry(0);
                                 },
                                 {},
                                 recordOf(KeyFunctionType::Media, 0)},
                      ChoiceCase{"Media3",
                                 kDefault,
                                 kKeyA,
                                 [](KeyAssignment& a) {
                                     a.choosePage(AssignmentPage::Media);
                                     a.chooseMediaEntry(3);
                                 },
                                 {},
                                 recordOf(KeyFunctionType::Media, 3)},
                      ChoiceCase{"Function4",
                                 kDefault,
                                 kKeyA,
                                 [](KeyAssignment& a) {
                                     a.choosePage(AssignmentPage::Function);
                                     // A function entry index becomes the record value directly:
                                     // entry 4 gives FunctionKey 4, just as media entry 3 gives
                                     // Media 3.
                                     a.chooseFunctionEntry(4);
                                 },
                                 {},
                                 recordOf(KeyFunctionType::FunctionKey, 4)},
                      ChoiceCase{"ClearAfterACapture",
                                 recordOf(KeyFunctionType::SingleKey, 0x030),
                                 kKeyA,
                                 [](KeyAssignment& a) { a.clear(); },
                                 {},
                                 kDefault},
                      ChoiceCase{"ClearOnTheMediaPage",
                                 recordOf(KeyFunctionType::Media, 6),
                                 kKeyA,
                                 [](KeyAssignment& a) { a.clear(); },
                                 {},
                                 kDefault},
                      ChoiceCase{"TheKeyItselfIsDefault",
                                 recordOf(KeyFunctionType::SingleKey, 0x030),
                                 kKeyA,
                                 [](KeyAssignment& a) { a.takeCapturedKey(0x01E); },
                                 {},
                                 kDefault},
                      ChoiceCase{"KeyboardModeWithoutAKeyIsDefault",
                                 kDefault,
                                 kKeyA,
                                 [](KeyAssignment& a) { a.chooseMode(SingleKeyMode::Keyboard); },
                                 {},
                                 kDefault},
                      ChoiceCase{"AKeyFromTheListPrintScreen",
                                 kDefault,
                                 kKeyA,
                                 [](KeyAssignment& a) { a.chooseListKey(64); },
                                 {},
                                 recordOf(KeyFunctionType::SingleKey, 0x137)},
                      ChoiceCase{"AListKeyLeavesMouseMode",
                                 recordOf(KeyFunctionType::SingleKey, 0x172),
                                 kKeyA,
                                 [](KeyAssignment& a) { a.chooseListKey(101); },
                                 {},
                                 recordOf(KeyFunctionType::SingleKey, 0x15B)},
                      ChoiceCase{"MacroWithItsCycles", kDefault, kKeyA,
                                 [](KeyAssignment& a) { a.chooseMacro(); }, MacroChoice{2, 7},
                                 recordOf(KeyFunctionType::Macro, 2, 7)},
                      ChoiceCase{"AnEmptyMacroListIsDefault", kDefault, kKeyA,
                                 [](KeyAssignment& a) { a.chooseMacro(); }, std::nullopt, kDefault},
                      ChoiceCase{"MacroCyclesOfZeroCountAsOne", kDefault, kKeyA,
                                 [](KeyAssignment& a) { a.chooseMacro(); }, MacroChoice{5, 0},
                                 recordOf(KeyFunctionType::Macro, 5, 1)},
                      ChoiceCase{"AGKeyKeepsItsIdentifier",
                                 recordOf(KeyFunctionType::Default, 0, 0x0301),
                                 kSlotG1,
                                 [](KeyAssignment& a) { a.takeCapturedKey(0x030); },
                                 {},
                                 recordOf(KeyFunctionType::SingleKey, 0x030, 0x0301)},
                      ChoiceCase{"G10Cleared",
                                 recordOf(KeyFunctionType::Media, 1, 0x1301),
                                 kSlotG10,
                                 [](KeyAssignment& a) { a.clear(); },
                                 {},
                                 recordOf(KeyFunctionType::Default, 0, 0x1301)},
                      ChoiceCase{"AGKeyMacroCarriesTheCyclesInstead",
                                 recordOf(KeyFunctionType::Default, 0, 0x0301), kSlotG1,
                                 [](KeyAssignment& a) { a.chooseMacro(); }, MacroChoice{1, 3},
                                 recordOf(KeyFunctionType::Macro, 1, 3)},
                      ChoiceCase{"DisabledLeftAlone",
                                 recordOf(KeyFunctionType::Disabled),
                                 kKeyA,
                                 nothing,
                                 {},
                                 recordOf(KeyFunctionType::Disabled)},
                      ChoiceCase{"StopMacroLeftAlone",
                                 recordOf(KeyFunctionType::StopMacro),
                                 kKeyA,
                                 nothing,
                                 {},
                                 recordOf(KeyFunctionType::StopMacro)},
                      ChoiceCase{"DisabledThenTheKeyPageButtonStaysDisabled",
                                 recordOf(KeyFunctionType::Disabled),
                                 kKeyA,
                                 [](KeyAssignment& a) { a.choosePage(AssignmentPage::Media); },
                                 {},
                                 recordOf(KeyFunctionType::Disabled)},
                      // A program path or text block stays with an untouched key.
                      ChoiceCase{"LaunchProgramLeftAloneKeepsItsPath",
                                 recordOf(KeyFunctionType::LaunchProgram, 96),
                                 kKeyA,
                                 nothing,
                                 {},
                                 recordOf(KeyFunctionType::LaunchProgram),
                                 true},
                      ChoiceCase{"TextBlockLeftAloneKeepsItsText",
                                 recordOf(KeyFunctionType::TextBlock),
                                 kKeyA,
                                 nothing,
                                 {},
                                 recordOf(KeyFunctionType::TextBlock),
                                 true},
                      ChoiceCase{"LaunchProgramLookedAtKeepsItsPath",
                                 recordOf(KeyFunctionType::LaunchProgram),
                                 kKeyA,
                                 [](KeyAssignment& a) { a.choosePage(AssignmentPage::Media); },
                                 {},
                                 recordOf(KeyFunctionType::LaunchProgram),
                                 true},
                      ChoiceCase{"LaunchProgramGivenAMediaActionDropsItsPath",
                                 recordOf(KeyFunctionType::LaunchProgram),
                                 kKeyA,
                                 [](KeyAssignment& a) { a.chooseMediaEntry(0); },
                                 {},
                                 recordOf(KeyFunctionType::Media, 0),
                                 false}),
    [](const ::testing::TestParamInfo<ChoiceCase>& param) { return param.param.name; });

// The mark and spare fields of the opened record must reach the rebuilt record even when the type
// changes.
TEST(KeyAssignmentRecord, KeepsTheMarkFlagAndSpareWord) {
    KeyFunctionRecord opened = recordOf(KeyFunctionType::Media, 2);
    opened.mark = 1;
    opened.spare = 0xABCD;
    // Profile 0. The opened record is Media, so the dialog starts on the Media page, where a
    // capture is refused.
    KeyAssignment assignment({kKeyA, 1044}, opened, 0);
    assignment.takeCapturedKey(0x030);  // not on the single-key page: nothing taken
    // After switching to the single-key page, the same capture is accepted and the type becomes
    // SingleKey.
    assignment.choosePage(AssignmentPage::SingleKey);
    assignment.takeCapturedKey(0x030);
    // No macro is selected. It would be ignored here anyway, since chooseMacro was never called.
    const KeyFunctionRecord built = assignment.buildRecord(std::nullopt);
    EXPECT_EQ(built.type, KeyFunctionType::SingleKey);
    EXPECT_EQ(built.mark, 1u);
    EXPECT_EQ(built.spare, 0xABCDu);
}

// One parameterised case for Shown. The control ID picks which page set is offered. The remaining
// fields are the page, mode, captured key and entry indices expected right after construction.
struct ShownCase {
    std::string name;
    KeyFunctionRecord record;
    int controlId;
    AssignmentPage page;
    SingleKeyMode mode;
    KeyCode captured;
    int mouseEntry;
    int mediaEntry;
    int functionEntry;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const ShownCase& c, std::ostream* os) {
    *os << c.name;
}

// Fixture without state for the opening-state cases.
class Shown : public ::testing::TestWithParam<ShownCase> {};

// Built with profile 2, a known profile, so the shown state comes from c.record. The checks cover
// only the freshly constructed dialog, before any choice.
TEST_P(Shown, OpensOnThePageAndEntryOfTheRecord) {
    const ShownCase& c = GetParam();
    // Declared const, so only accessors are used. Construction alone must leave Apply disabled and
    // storing possible.
    const KeyAssignment a({kKeyA, c.controlId}, c.record, 2);
    EXPECT_EQ(a.page(), c.page);
    EXPECT_EQ(a.mode(), c.mode);
    EXPECT_EQ(a.capturedKey(), c.captured);
    EXPECT_EQ(a.mouseEntry(), c.mouseEntry);
    EXPECT_EQ(a.mediaEntry(), c.mediaEntry);
    EXPECT_EQ(a.functionEntry(), c.functionEntry);
    EXPECT_FALSE(a.modified()) << "Apply starts disabled";
    EXPECT_TRUE(a.canStore());
}

using P = AssignmentPage;
using M = SingleKeyMode;
using T = KeyFunctionType;

// Several expectations are not obvious from the names. Media value 40 opens the Media page with
// entry 0 selected. Disabled, LaunchProgram and TextBlock open the single-key page with key 0.
// Controls 1143 and 1007 open the Macro page even for a SingleKey record, whose key 0x030 is still
// loaded as the captured key. Mouse mode is chosen when the SingleKey value is a mouse code, for
// example 0x172 gives entry 1 and 0x162 gives entry 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, Shown,
    ::testing::Values(
        ShownCase{"Default", recordOf(T::Default), 1044, P::SingleKey, M::Keyboard, 0, 0, 0, 0},
        ShownCase{"AKey", recordOf(T::SingleKey, 0x030), 1044, P::SingleKey, M::Keyboard, 0x030, 0,
                  0, 0},
        ShownCase{"RightButtonInMouseMode", recordOf(T::SingleKey, 0x172), 1044, P::SingleKey,
                  M::Mouse, 0x172, 1, 0, 0},
        ShownCase{"WheelDownInMouseMode", recordOf(T::SingleKey, 0x162), 1044, P::SingleKey,
                  M::Mouse, 0x162, 4, 0, 0},
        ShownCase{"Media", recordOf(T::Media, 5), 1044, P::Media, M::Keyboard, 0, 0, 5, 0},
        ShownCase{"MediaOutsideTheList", recordOf(T::Media, 40), 1044, P::Media, M::Keyboard, 0, 0,
                  0, 0},
        ShownCase{"Function", recordOf(T::FunctionKey, 10), 1044, P::Function, M::Keyboard, 0, 0, 0,
                  10},
        ShownCase{"Macro", recordOf(T::Macro, 3), 1044, P::Macro, M::Keyboard, 0, 0, 0, 0},
        ShownCase{"DisabledShowsAnEmptyKeyBox", recordOf(T::Disabled), 1044, P::SingleKey,
                  M::Keyboard, 0, 0, 0, 0},
        ShownCase{"LaunchProgramShowsAnEmptyKeyBox", recordOf(T::LaunchProgram, 96), 1044,
                  P::SingleKey, M::Keyboard, 0, 0, 0, 0},
        ShownCase{"TextBlockShowsAnEmptyKeyBox", recordOf(T::TextBlock, 64), 1044, P::SingleKey,
                  M::Keyboard, 0, 0, 0, 0},
        ShownCase{"MacroOnlyOpensTheMacroPage", recordOf(T::SingleKey, 0x030), 1143, P::Macro,
                  M::Keyboard, 0x030, 0, 0, 0},
        ShownCase{"TheMacroEntryToo", recordOf(T::Default), 1007, P::Macro, M::Keyboard, 0, 0, 0,
                  0}),
    [](const ::testing::TestParamInfo<ShownCase>& param) { return param.param.name; });

// Key index 264 is the G9 slot, as the message at the first buildRecord says. Control 1143
// restricts the dialog to macros.
TEST(KeyAssignmentPages, MacroOnlyModeOffersOnlyTheMacroPage) {
    KeyAssignment a({264, 1143}, recordOf(T::Default), 0);
    EXPECT_TRUE(a.macroOnly());
    // The prompt text key differs from the one used for the normal page set (KEY_SETTING_TISHI
    // below).
    EXPECT_EQ(a.promptKey(), "MACRO_EDIT_TISHI");
    EXPECT_TRUE(a.pageButtonEnabled(P::Macro));
    // Each non-macro page button is disabled, and choosePage on it returns false without changing
    // the page.
    for (P page : {P::SingleKey, P::Media, P::Function}) {
        EXPECT_FALSE(a.pageButtonEnabled(page));
        EXPECT_FALSE(a.choosePage(page));
    }
    // Mode, list-key and media choices are refused too. The page therefore stays Macro and
    // modified stays false.
    EXPECT_FALSE(a.chooseMode(M::Mouse));
    EXPECT_FALSE(a.chooseListKey(0));
    EXPECT_FALSE(a.chooseMediaEntry(2));
    EXPECT_EQ(a.page(), P::Macro);
    EXPECT_FALSE(a.modified());
    // Before chooseMacro, the macro selection is ignored. The built record is Default with the G9
    // identifier in extra, that is, the record as opened.
    EXPECT_EQ(a.buildRecord(MacroChoice{4, 2}), recordOf(T::Default, 0, gKeyIdentifier(264)))
        << "G9 keeps its record until a macro is picked";
    // Only chooseMacro makes the selection count. It sets modified, and the next build carries
    // identifier 4 with 2 cycles in extra.
    EXPECT_TRUE(a.chooseMacro());
    EXPECT_TRUE(a.modified());
    EXPECT_EQ(a.buildRecord(MacroChoice{4, 2}), recordOf(T::Macro, 4, 2));
    // Clear is offered on the macro page too, and stays there.
    EXPECT_TRUE(a.clearEnabled());
    // Clear resets the record to Default with the G-key identifier. It cannot move to the
    // single-key page, since that page is unavailable in this mode.
    EXPECT_TRUE(a.clear());
    EXPECT_EQ(a.page(), P::Macro);
    EXPECT_EQ(a.buildRecord(MacroChoice{4, 2}), recordOf(T::Default, 0, gKeyIdentifier(264)));
}

// kNoKeyIndex with control 1007 edits the macro list without any key.
TEST(KeyAssignmentPages, TheMacrosButtonEditsNoKey) {
    KeyAssignment a({kNoKeyIndex, 1007}, recordOf(T::Default), 0);
    EXPECT_TRUE(a.macroOnly());
    EXPECT_FALSE(a.hasKey());
    // Storing depends only on the profile here. With profile 0 the macro list can be stored, while
    // profile 3 below refuses.
    EXPECT_TRUE(a.canStore()) << "the macro list can be stored";
    EXPECT_EQ(a.refusalKey(), "") << "no key is no unknown key";
    EXPECT_FALSE(a.clearEnabled());
    EXPECT_FALSE(a.clear());
    // With no key, a picked macro has nowhere to go. Both chooseMacro and clear return false and
    // nothing becomes modified.
    EXPECT_FALSE(a.chooseMacro()) << "a macro picked belongs to no key";
    EXPECT_FALSE(a.modified());
    // Profile 3 lies outside 0 to 2, so even the keyless dialog refuses with the no-profile text
    // key.
    KeyAssignment noProfile({kNoKeyIndex, 1007}, recordOf(T::Default), 3);
    EXPECT_FALSE(noProfile.canStore());
    EXPECT_EQ(noProfile.refusalKey(), "COMPOSITE_NO_PROFILE");
}

// The return values report whether anything changed. Page buttons only switch the view, while
// modified and chosen follow the first real entry choice.
TEST(KeyAssignmentPages, PageButtonsOnlyShowAPageAndOkFollowsTheFirstChoice) {
    KeyAssignment a({kKeyA, 1044}, recordOf(T::Default), 0);
    EXPECT_EQ(a.promptKey(), "KEY_SETTING_TISHI");
    // choosePage and clear return false when they would change nothing: Default already shows the
    // single-key page and is already cleared.
    EXPECT_FALSE(a.choosePage(P::SingleKey)) << "Default shows the single-key page already";
    EXPECT_FALSE(a.clear()) << "Default is cleared already";
    EXPECT_TRUE(a.choosePage(P::Media));
    EXPECT_EQ(a.page(), P::Media);
    // Showing the Media page leaves the record type Default until an entry is picked.
    EXPECT_EQ(a.recordType(), T::Default);
    EXPECT_FALSE(a.choosePage(P::Media));
    EXPECT_FALSE(a.modified());
    EXPECT_FALSE(a.chosen());
    // Out-of-range indices are refused without touching modified. Media index 18, function index
    // 11 and mouse index 5 are each past their list; mouse index 4 was accepted in
    // MouseEntry4IsWheelDown.
    EXPECT_FALSE(a.chooseMediaEntry(18)) << "outside the list";
    EXPECT_FALSE(a.chooseFunctionEntry(11));
    EXPECT_FALSE(a.chooseMouseEntry(5));
    EXPECT_FALSE(a.modified());
    EXPECT_TRUE(a.chooseMediaEntry(0));
    EXPECT_TRUE(a.modified());
    EXPECT_TRUE(a.chosen());
    // Picking the entry already chosen reports no change.
    EXPECT_FALSE(a.chooseMediaEntry(0)) << "picked already";
    // Going back to the single-key page keeps recordType as Media. On that page a capture becomes
    // possible.
    EXPECT_TRUE(a.choosePage(P::SingleKey));
    EXPECT_TRUE(a.capturePossible());
    EXPECT_EQ(a.recordType(), T::Media);
    // applied() receives the stored record. It clears modified but leaves chosen set, so OK stays
    // enabled.
    a.applied(a.buildRecord(std::nullopt));
    EXPECT_FALSE(a.modified());
    EXPECT_TRUE(a.chosen()) << "OK stays enabled after an Apply";
}

// A SingleKey record with 0x171, the left-click code from the Choice cases, opens in mouse mode,
// where the key box refuses captures.
TEST(KeyAssignmentPages, MouseModeTakesNoCapturedKey) {
    KeyAssignment a({kKeyA, 1044}, recordOf(T::SingleKey, 0x171), 0);
    EXPECT_FALSE(a.takeCapturedKey(0x030)) << "the key box is disabled in mouse mode";
    EXPECT_EQ(a.buildRecord(std::nullopt), recordOf(T::SingleKey, 0x171));
    // Switching back to keyboard mode returns true. The record still keeps the mouse action until
    // a key is actually captured.
    EXPECT_TRUE(a.chooseMode(M::Keyboard));
    EXPECT_EQ(a.buildRecord(std::nullopt), recordOf(T::SingleKey, 0x171))
        << "the radio alone keeps the mouse action";
    EXPECT_TRUE(a.takeCapturedKey(0x030));
    EXPECT_EQ(a.buildRecord(std::nullopt), recordOf(T::SingleKey, 0x030));
}

// EnglishTexts selects English texts for the lifetime of the test, so key names compare against
// English strings.
TEST(KeyAssignmentPages, ShowsTheCapturedKeysName) {
    testing::EnglishTexts english;
    KeyAssignment a({kKeyA, 1044}, recordOf(T::Default), 0);
    // With nothing captured, the name is empty rather than the name of code 0.
    EXPECT_EQ(a.capturedKeyName(), "");
    a.takeCapturedKey(0x02A);
    EXPECT_EQ(a.capturedKeyName(), "Left Shift");
}

// Profiles -1, 3 and 4 are outside 0 to 2. Storing is refused, block() is empty, and the dialog
// shows Default instead of the opened Media 5 record.
TEST(KeyAssignmentProfile, WithoutAKnownProfileShowsDefaultAndStoresNothing) {
    for (int profile : {-1, 3, 4}) {
        KeyAssignment a({kKeyA, 1044}, recordOf(T::Media, 5), profile);
        EXPECT_FALSE(a.canStore()) << profile;
        EXPECT_FALSE(a.block().has_value());
        EXPECT_EQ(a.refusalKey(), "COMPOSITE_NO_PROFILE");
        EXPECT_EQ(a.page(), P::SingleKey) << "shows Default, not the record of some block";
        EXPECT_EQ(a.recordType(), T::Default);
        EXPECT_EQ(a.mediaEntry(), 0);
    }
    // Each accepted profile n maps to block n, and no refusal text key is set.
    for (int profile : {0, 1, 2}) {
        const KeyAssignment a({kKeyA, 1044}, recordOf(T::Media, 5), profile);
        ASSERT_TRUE(a.block().has_value());
        EXPECT_EQ(*a.block(), static_cast<std::size_t>(profile));
        EXPECT_EQ(a.refusalKey(), "");
    }
}

// Key indices with no record slot are refused as unknown keys: -2 below the range, 274 just past
// G18 at 273, and 511.
TEST(KeyAssignmentProfile, AKeyIndexWithoutARecordStoresNothing) {
    for (int keyIndex : {-2, 274, 511}) {  // -1 is the Macros button's: no key at all
        const KeyAssignment a({keyIndex, 1044}, recordOf(T::Default), 0);
        EXPECT_FALSE(a.canStore()) << keyIndex;
        EXPECT_EQ(a.refusalKey(), "UNKNOWN_KEY");
    }
    // Index 273 (G18) is the highest index accepted here.
    EXPECT_TRUE(KeyAssignment({273, 1044}, recordOf(T::Default), 0).canStore()) << "G18";
}

}  // namespace
}  // namespace quillmar
