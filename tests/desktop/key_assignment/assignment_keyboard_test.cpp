// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key-assignment dialog's core end to end against the simulated keyboard: the dialog's key
// events and choices, its Apply into the settings image, and the main window's Apply (the active
// profile written) put the expected bytes into the keyboard's key tables and macro area.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "desktop/key_assignment/key_assignment_session.h"
#include "keys/key_table_entry.h"
#include "store/image_format.h"
#include "tests/desktop/key_assignment/answering_prompter.h"
#include "tests/desktop/key_assignment/native_keys.h"
#include "tests/store/store_fixture.h"

namespace quillmar {
namespace {

using namespace testing;

// Each key constant serves both as a record index in open and setRecord and as a KeyCode in
// keyboardEntry.
constexpr int kKeyA = 0x1E;
constexpr int kKeyC = 0x2E;
constexpr int kKeyD = 0x20;
constexpr int kKeyQ = 0x10;
// G1's slot in the record table, used with open and record(); its KeyCode comes from gKeyCode(1)
// instead.
constexpr int kSlotG1 = 256;

// The store wired to the simulated keyboard with one profile active, and the dialog run as its
// widget runs it: the record and the macro list read under the image lock, Apply installed under
// it, then the main window's Apply.
struct KeyboardDialog : StoreFixture {
    explicit KeyboardDialog(const KeyboardModel& model, int profile) : StoreFixture(model) {
        // The shortcut switches the simulated keyboard's profile; forgetProfile makes access read
        // it again instead of keeping the old value.
        link.keyboard.pressProfileShortcut(profile);
        access.forgetProfile();
        EXPECT_EQ(access.currentProfile(), profile);
        // As at the window's connect: the image is the keyboard's configuration.
        EXPECT_TRUE(store.refreshFromKeyboard().ok());
        link.keyboard.trace().clear();
    }

    KeyAssignmentSession open(int keyIndex, int controlId, bool recordDelays = true) {
        std::lock_guard lock(settings.mutex());
        const int profile = access.activeProfile();
        // Profiles outside 0..2, such as 3 in NoProfile, read block 0 so the session can still
        // open. The session is given the real profile and refuses at Apply.
        const std::size_t block =
            profile >= 0 && profile <= 2 ? static_cast<std::size_t>(profile) : 0;
        return KeyAssignmentSession(
            {keyIndex, controlId},
            settings.content().record(block, static_cast<std::size_t>(keyIndex)), profile,
            settings.content().macros, recordDelays);
    }

    MacroUseLookup keysUse() {
        // Each call takes the image lock and searches only the key records past kRecordsOffset for
        // a key that plays the macro.
        return [this](std::uint16_t id) {
            std::lock_guard lock(settings.mutex());
            return anyKeyUsesMacro(std::span(settings.content().image).subspan(kRecordsOffset), id);
        };
    }

    // OK: the dialog's Apply, then the main window's Apply.
    void okAndApply(KeyAssignmentSession& session) {
        install(session);
        ASSERT_TRUE(writeToKeyboard(settings, workingCopy, access, prompter, false));
    }
    void okAndApplyExpectingNoWrite(KeyAssignmentSession& session) {
        install(session);
        // A copy of the keyboard's memory before the write, to prove that the refused write
        // changed nothing.
        const auto before = link.keyboard.memory();
        ASSERT_FALSE(writeToKeyboard(settings, workingCopy, access, prompter, false));
        EXPECT_EQ(link.keyboard.memory(), before);
    }
    void install(KeyAssignmentSession& session) {
        KeyAssignmentCommit commit = session.prepareApply();
        ASSERT_TRUE(commit.ok()) << commit.refusalKey;
        // Copied before the commit is moved into installKeyAssignment, because applied() needs it
        // afterwards.
        const KeyFunctionRecord record = commit.record;
        {
            std::lock_guard lock(settings.mutex());
            ImageContent& c = settings.content();
            ASSERT_TRUE(installKeyAssignment(
                std::move(commit),
                {std::span(c.image).subspan(kRecordsOffset), c.macros, c.sideTexts}));
        }
        // applied and then close, the order the widget uses after a successful install.
        session.applied(record);
        session.close();
    }

    // Searches the default key table for the key's position; returns -1 when the key is absent.
    int positionOf(KeyCode key) const {
        const auto defaults = access.defaultKeyTable();
        for (int p = 0; p < access.keyPositions(); ++p) {
            if (keyCodeOfEntry(keyTableEntryAt(defaults, p)) == key) {
                return p;
            }
        }
        return -1;
    }

    // The entry the keyboard holds for a key in a profile's key table.
    KeyTableEntry keyboardEntry(int profile, KeyCode key) const {
        const int position = positionOf(key);
        EXPECT_GE(position, 0) << "key " << key << " is not in the default key table";
        const auto memory = link.keyboard.memory();
        // Profile tables lie one after another, keyTableSize entries apart, so profile 1's table
        // starts one size in.
        const auto table = std::span(memory.keyTables)
                               .subspan(static_cast<std::size_t>(profile * access.keyTableSize()),
                                        static_cast<std::size_t>(access.keyTableSize()));
        return keyTableEntryAt(table, position);
    }

    // The first 8 bytes of the image from offset, one record's leading bytes.
    std::vector<std::uint8_t> imageRecordBytes(std::size_t offset) {
        std::lock_guard lock(settings.mutex());
        const auto& image = settings.content().image;
        return {image.begin() + static_cast<std::ptrdiff_t>(offset),
                image.begin() + static_cast<std::ptrdiff_t>(offset + 8)};
    }

    // Writes a record straight into the image, bypassing a session, to set up a starting state.
    void setRecord(std::size_t block, int keyIndex, KeyFunctionType type, std::int32_t value) {
        std::lock_guard lock(settings.mutex());
        KeyFunctionRecord record;
        record.type = type;
        record.value = value;
        settings.content().setRecord(block, static_cast<std::size_t>(keyIndex), record);
    }
};

struct KeyACase {
    std::string name;
    bool startAssignedToB;  // A sends B before the dialog opens
    std::function<void(KeyAssignmentSession&)> choose;
    KeyTableEntry entry;               // at A's position in profile 1's key table
    std::vector<std::uint8_t> record;  // image bytes 0..7 of A's record in block 1
};

struct ModelAndCase {
    const KeyboardModel* model;
    KeyACase c;
};

// GoogleTest prints the parameter with this, naming the case and the model's product id in hex.
void PrintTo(const ModelAndCase& p, std::ostream* os) {
    *os << p.c.name << " on " << std::hex << p.model->productId;
}

class KeyAOnProfile1 : public ::testing::TestWithParam<ModelAndCase> {};

TEST_P(KeyAOnProfile1, ReachesTheKeyboardsTable) {
    const KeyboardModel& model = *GetParam().model;
    const KeyACase& c = GetParam().c;
    KeyboardDialog f(model, 1);
    // A is first set to send B and written, so A's profile-1 entry matches the one CaptureB
    // expects.
    if (c.startAssignedToB) {
        f.setRecord(1, kKeyA, KeyFunctionType::SingleKey, 0x030);
        ASSERT_TRUE(writeToKeyboard(f.settings, f.workingCopy, f.access, f.prompter, false));
        ASSERT_EQ(f.keyboardEntry(1, kKeyA), (KeyTableEntry{2, 2, 0x05}));
    }
    KeyAssignmentSession session = f.open(kKeyA, 1058);
    c.choose(session);
    f.okAndApply(session);

    EXPECT_EQ(f.keyboardEntry(1, kKeyA), c.entry);
    // Profile 0 keeps A's default entry, which Clear and CaptureAItself restore in profile 1.
    EXPECT_EQ(f.keyboardEntry(0, kKeyA), (KeyTableEntry{2, 2, 0x04})) << "profile 0 untouched";
    EXPECT_EQ(f.imageRecordBytes(64 + 8192 * 1 + 16 * 30), c.record);
    // The key table size access reports matches the model's: 378, or 512 otherwise.
    EXPECT_EQ(model.keyTableSize == 378 ? 378 : 512, f.access.keyTableSize());
}

const KeyACase kKeyACases[] = {
    {"CaptureB",
     false,
     [](KeyAssignmentSession& s) {
         // Capture takes the key pressed and released after arming.
         s.armCapture();
         s.onKeyEvent(press(kEvB), 0);
         s.onKeyEvent(release(kEvB), 90);
     },
     {2, 2, 0x05},
     {2, 0, 0, 0, 0x30, 0, 0, 0}},
    {"CaptureLeftShift",
     false,
     [](KeyAssignmentSession& s) {
         s.armCapture();
         s.onKeyEvent(press(kEvLeftShift), 0);
         // The repeat between press and release is ignored; the capture is left shift alone.
         s.onKeyEvent(repeat(kEvLeftShift), 500);
         s.onKeyEvent(release(kEvLeftShift), 600);
     },
     {2, 1, 0x02},
     {2, 0, 0, 0, 0x2A, 0, 0, 0}},
    {"MouseEntry4",
     false,
     [](KeyAssignmentSession& s) {
         s.assignment().chooseMode(SingleKeyMode::Mouse);
         s.assignment().chooseMouseEntry(4);
     },
     {1, 5, 0xFF},
     {2, 0, 0, 0, 0x62, 0x01, 0, 0}},
    {"Media3",
     false,
     [](KeyAssignmentSession& s) {
         s.choosePage(AssignmentPage::Media);
         s.assignment().chooseMediaEntry(3);
     },
     {3, 0xB6, 0x00},
     {7, 0, 0, 0, 3, 0, 0, 0}},
    {"Function4",
     false,
     [](KeyAssignmentSession& s) {
         s.choosePage(AssignmentPage::Function);
         s.assignment().chooseFunctionEntry(4);
     },
     {5, 5, 0x04},
     {8, 0, 0, 0, 4, 0, 0, 0}},
    {"Clear",
     true,
     [](KeyAssignmentSession& s) { s.clear(); },
     {2, 2, 0x04},
     {0, 0, 0, 0, 0, 0, 0, 0}},
    {"CaptureAItself",
     true,
     [](KeyAssignmentSession& s) {
         // Capturing A on A itself ends like Clear: A's entry matches profile 0's default and its
         // record is all zero.
         s.armCapture();
         s.onKeyEvent(press(kEvA), 0);
         s.onKeyEvent(release(kEvA), 80);
     },
     {2, 2, 0x04},
     {0, 0, 0, 0, 0, 0, 0, 0}},
};

std::vector<ModelAndCase> bothModels() {
    std::vector<ModelAndCase> cases;
    // Every case runs on both models.
    for (const KeyboardModel* model : {&kModel505B, &kModel7903}) {
        for (const KeyACase& c : kKeyACases) {
            cases.push_back({model, c});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyAOnProfile1, ::testing::ValuesIn(bothModels()),
                         [](const ::testing::TestParamInfo<ModelAndCase>& param) {
                             // The case name gets a suffix chosen by the model's key table size.
                             return param.param.c.name + "_" +
                                    (param.param.model->keyTableSize == 512 ? "320F" : "0C45");
                         });

// "Macro1", what the English "MACRO_NEW_PREFIX" ("Macro") makes of the first new macro.
const std::vector<std::uint8_t> kMacro1Utf16{'M', 0, 'a', 0, 'c', 0, 'r', 0, 'o', 0, '1', 0};

// Fixed leading bytes, 16 action bytes, then the name Macro1. Only the action bytes differ between
// recording with and without delays.
std::vector<std::uint8_t> workedExampleArea(bool delays) {
    std::vector<std::uint8_t> area{0xAA, 0x55, 0x32, 0x00, 0x01, 0x00, 0x01, 0x00, 0,    0,   0, 0,
                                   0,    0,    0,    0,    0x12, 0x00, 0x04, 0x00, 0x01, 0x06};
    const std::vector<std::uint8_t> actions =
        delays ? std::vector<std::uint8_t>{0x0A, 0xA0, 0x02, 0x04, 0x14, 0x20, 0x02, 0x04,
                                           0x1E, 0xA0, 0x02, 0x05, 0x00, 0x20, 0x02, 0x05}
               : std::vector<std::uint8_t>{0x05, 0xA0, 0x02, 0x04, 0x05, 0x20, 0x02, 0x04,
                                           0x05, 0xA0, 0x02, 0x05, 0x00, 0x20, 0x02, 0x05};
    area.insert(area.end(), actions.begin(), actions.end());
    area.insert(area.end(), kMacro1Utf16.begin(), kMacro1Utf16.end());
    return area;
}

class WorkedExample : public ::testing::TestWithParam<bool> {};

TEST_P(WorkedExample, ANewMacroRecordedOnQReachesTheMacroArea) {
    const bool delays = GetParam();
    KeyboardDialog f(kModel505B, 0);
    // The third argument to open decides whether the times between key events are recorded.
    KeyAssignmentSession session = f.open(kKeyQ, 1044, delays);
    ASSERT_TRUE(session.choosePage(AssignmentPage::Macro));
    AnsweringPrompter prompter;
    // Add names the new macro from the English prefix and its number: Macro1.
    ASSERT_EQ(session.macroEditor().addMacro(prompter), AddMacroResult::Added);
    EXPECT_EQ(session.macroEditor().entryName(0), "Macro1");
    // pickMacro makes Q play the selected macro.
    ASSERT_TRUE(session.pickMacro());
    // Recording starts at 900, before the first event at 1000.
    ASSERT_TRUE(session.macroEditor().startRecording(900));
    for (const auto& [event, ms] :
         std::vector<std::pair<DialogKeyEvent, std::uint64_t>>{{press(kEvA), 1000},
                                                               {repeat(kEvA), 1050},
                                                               {release(kEvA), 1100},
                                                               {press(kEvB), 1300},
                                                               {release(kEvB), 1600}}) {
        // Each event goes to the recording, not to a key capture.
        EXPECT_TRUE(session.onKeyEvent(event, ms).consumed);
    }
    f.okAndApply(session);

    const std::vector<std::uint8_t> expected = workedExampleArea(delays);
    const auto memory = f.link.keyboard.memory();
    ASSERT_GE(memory.macroArea.size(), expected.size());
    EXPECT_EQ(std::vector<std::uint8_t>(
                  memory.macroArea.begin(),
                  memory.macroArea.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected);
    // Every byte after the expected area stays zero.
    EXPECT_TRUE(std::all_of(memory.macroArea.begin() + static_cast<std::ptrdiff_t>(expected.size()),
                            memory.macroArea.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(f.keyboardEntry(0, kKeyQ), (KeyTableEntry{5, 1, 0}));
    EXPECT_TRUE(f.prompter.messages.empty());
    std::lock_guard lock(f.settings.mutex());
    // The record holds the type Macro, identifier 1 in value and the play count in extra.
    EXPECT_EQ(f.settings.content().record(0, kKeyQ).type, KeyFunctionType::Macro);
    EXPECT_EQ(f.settings.content().record(0, kKeyQ).value, 1);
    EXPECT_EQ(f.settings.content().record(0, kKeyQ).extra, 1) << "played once";
}

INSTANTIATE_TEST_SUITE_P(DelaysOnAndOff, WorkedExample, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "WithDelays" : "WithoutDelays";
                         });

// A two-action macro without a cycle count, for tests that only need macros to exist.
MacroBlock macroOf(std::uint16_t id, std::u16string name) {
    MacroBlock block;
    block.identifier = id;
    block.name = std::move(name);
    block.actions = {{10, 0x1E, 0}, {0, 0x1E, 1}};
    return block;
}

TEST(IdentifierReuse, AKeyOfTheDeletedMacroIsReleasedOnTheKeyboard) {
    KeyboardDialog f(kModel505B, 0);
    {
        std::lock_guard lock(f.settings.mutex());
        f.settings.content().macros = {macroOf(1, u"One"), macroOf(2, u"Two"),
                                       macroOf(3, u"Three")};
    }
    // C plays macro 2, second of three, so its keyboard entry ends in 1.
    f.setRecord(0, kKeyC, KeyFunctionType::Macro, 2);
    ASSERT_TRUE(writeToKeyboard(f.settings, f.workingCopy, f.access, f.prompter, false));
    ASSERT_EQ(f.keyboardEntry(0, kKeyC), (KeyTableEntry{5, 1, 1}));

    KeyAssignmentSession session = f.open(kKeyD, 1059);
    session.choosePage(AssignmentPage::Macro);
    MacroEditor& editor = session.macroEditor();
    // Index 1 selects the second macro, identifier 2, which C plays.
    ASSERT_TRUE(editor.selectMacro(1));
    AnsweringPrompter prompter;
    prompter.answers = {true};
    // keysUse finds C using macro 2, so deletion asks once, and the scripted yes lets it go.
    ASSERT_EQ(editor.deleteSelectedMacro(f.keysUse(), prompter), DeleteMacroResult::Deleted);
    ASSERT_EQ(prompter.questions.size(), 1u) << "C plays macro 2";
    ASSERT_EQ(editor.addMacro(prompter), AddMacroResult::Added);
    // Add reuses the freed identifier 2.
    EXPECT_EQ(editor.selectedBlock()->identifier, 2);
    ASSERT_TRUE(session.pickMacro());  // the window picks the macro Add makes
    f.okAndApply(session);

    // C's record that pointed at the deleted 2 is reset, so C does not play the new macro that
    // took its identifier.
    EXPECT_EQ(f.keyboardEntry(0, kKeyC), (KeyTableEntry{2, 2, 0x06})) << "C is Default again";
    // The new macro sits after 1 and 3, so its entry ends in 2, the zero-based position seen in
    // C's entry above.
    EXPECT_EQ(f.keyboardEntry(0, kKeyD), (KeyTableEntry{5, 1, 2})) << "the new 2 is third";
    EXPECT_EQ(f.link.keyboard.memory().macroArea[4], 3) << "three macros";
    std::lock_guard lock(f.settings.mutex());
    EXPECT_EQ(f.settings.content().record(0, kKeyC).type, KeyFunctionType::Default);
}

TEST(MacroArea, MacrosTooLongForTheKeyboardAreInstalledButNotSent) {
    KeyboardDialog f(kModel505B, 0);
    KeyAssignmentSession session = f.open(kKeyA, 1058);
    session.choosePage(AssignmentPage::Macro);
    AnsweringPrompter prompter;
    // Three macros of 4000 recorded actions: 48000 bytes do not fit the keyboard's 32640.
    std::uint64_t ms = 0;
    for (int m = 0; m < 3; ++m) {
        ASSERT_EQ(session.macroEditor().addMacro(prompter), AddMacroResult::Added);
        ASSERT_TRUE(session.macroEditor().startRecording(ms));
        // 2001 press-release pairs make 4002 events, two more than the 4000-action cap.
        for (int i = 0; i < 2001; ++i) {
            session.onKeyEvent(press(kEvA), ms += 10);
            session.onKeyEvent(release(kEvA), ms += 10);
        }
        session.macroEditor().stopRecording();
        ASSERT_EQ(session.macroEditor().actions().size(), 4000u) << "the cap";
    }
    // The install succeeds, but the write refuses and leaves the keyboard's memory as it was.
    f.okAndApplyExpectingNoWrite(session);
    EXPECT_EQ(
        f.prompter.messages,
        std::vector<std::string>{"The macros do not fit in the keyboard's memory. Please shorten "
                                 "or delete some macros. Nothing was sent to the keyboard."});
    // No command at all reached the keyboard.
    EXPECT_TRUE(f.opcodes().empty());
    std::lock_guard lock(f.settings.mutex());
    EXPECT_EQ(f.settings.content().macros.size(), 3u) << "the image holds them";
}

TEST(NoProfile, TheKeyboardIsNotWrittenAndTheImageNotChanged) {
    // Profile 3 means no profile is active.
    KeyboardDialog f(kModel505B, 3);
    const ImageBytes before = f.settings.content().image;
    KeyAssignmentSession session = f.open(kKeyA, 1058);
    // A press without armCapture.
    session.onKeyEvent(press(kEvB), 0);
    const KeyAssignmentCommit commit = session.prepareApply();
    // Apply refuses with COMPOSITE_NO_PROFILE, and the image bytes stay as before.
    EXPECT_EQ(commit.refusalKey, "COMPOSITE_NO_PROFILE");
    EXPECT_EQ(f.settings.content().image, before);
    EXPECT_FALSE(writeToKeyboard(f.settings, f.workingCopy, f.access, f.prompter, false));
    EXPECT_TRUE(f.opcodes().empty());
}

TEST(GKey, G1GivenAMacroReachesTheKeyboardAndSurvivesABackupAndRestore) {
    KeyboardDialog f(kModel505B, 0);
    ASSERT_GE(f.positionOf(gKeyCode(1)), 0)
        << "the keyboard's default key table places G1 as [6, 0xA2, 1]";
    {
        std::lock_guard lock(f.settings.mutex());
        f.settings.content().macros = {macroOf(1, u"One"), macroOf(2, u"Two")};
    }
    KeyAssignmentSession session = f.open(kSlotG1, 1000);
    EXPECT_EQ(session.assignment().openedRecord().extra, 0x0301) << "G1's identifier";
    ASSERT_TRUE(session.choosePage(AssignmentPage::Macro));
    AnsweringPrompter prompter;
    ASSERT_EQ(session.macroEditor().addMacro(prompter), AddMacroResult::Added);
    ASSERT_TRUE(session.pickMacro());
    ASSERT_TRUE(session.macroEditor().startRecording(0));
    session.onKeyEvent(press(kEvQ), 10);
    session.onKeyEvent(release(kEvQ), 60);
    // Cycles are typed as text.
    session.macroEditor().enterCycles("3");
    f.okAndApply(session);

    // Macros 1 and 2 come first, so the entry's last value is 2, zero-based as in IdentifierReuse.
    EXPECT_EQ(f.keyboardEntry(0, gKeyCode(1)), (KeyTableEntry{5, 1, 2})) << "the third macro";
    {
        std::lock_guard lock(f.settings.mutex());
        const KeyFunctionRecord record = f.settings.content().record(0, kSlotG1);
        EXPECT_EQ(record.type, KeyFunctionType::Macro);
        EXPECT_EQ(record.value, 3);
        // For a macro record, extra holds the cycle count.
        EXPECT_EQ(record.extra, 3) << "the cycle count";
    }

    const auto backup = f.file("g1.fwc");
    // backupKeyboardToFile returns 1 on success.
    ASSERT_EQ(f.store.backupKeyboardToFile(backup), 1);
    // Factory memory puts G1 back to its default entry before the import.
    f.link.keyboard.setMemory(sim::factoryMemory(kModel505B));
    ASSERT_EQ(f.keyboardEntry(0, gKeyCode(1)), (KeyTableEntry{6, 0xA2, 1}));
    // Importing the backup writes G1's macro entry and all three macros back.
    ASSERT_TRUE(f.store.importFrom(backup));
    EXPECT_EQ(f.keyboardEntry(0, gKeyCode(1)), (KeyTableEntry{5, 1, 2}));
    EXPECT_EQ(f.link.keyboard.memory().macroArea[4], 3);
}

}  // namespace
}  // namespace quillmar
