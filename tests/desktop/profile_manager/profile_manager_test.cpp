// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The profile manager's rows, checks, Add, Load, Delete and Apply, with Apply's keyboard job run
// against the simulated keyboard as the keyboard worker runs it.
#include "desktop/profile_manager/profile_manager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "config/language.h"
#include "desktop/profile_manager/profile_list.h"
#include "store/user_folder.h"
#include "tests/config/temp_folder.h"
#include "tests/desktop/profile_manager/dialog_fixture.h"
#include "tests/support/unprivileged.h"

namespace quillmar {
namespace {

using testing::DialogFixture;
using testing::readBytes;

// Returns reports.size() when no report has the opcode, which is why callers check the index
// against sent.size() before using it.
std::size_t firstIndexOf(const std::vector<Report>& reports, std::uint8_t opcode) {
    const auto it = std::find_if(reports.begin(), reports.end(),
                                 [&](const Report& r) { return r[kOpcodeByte] == opcode; });
    return static_cast<std::size_t>(it - reports.begin());
}

// Counts the reports that carry the given opcode in their opcode byte.
std::size_t countOf(const std::vector<Report>& reports, std::uint8_t opcode) {
    return static_cast<std::size_t>(std::count_if(
        reports.begin(), reports.end(), [&](const Report& r) { return r[kOpcodeByte] == opcode; }));
}

// Runs Apply's window part, its job and its completion, as the keyboard worker would.
ProfileApplyResult applyAndWait(DialogFixture& f) {
    // The order matters: apply() gives the job and sends nothing, the job talks to the keyboard,
    // and applyDone() hands its result back to the dialog.
    const ProfileApplyJob job = f.manager.apply();
    const ProfileApplyResult result = runProfileManagerApply(job, f.access, f.store, f.setter());
    f.manager.applyDone(result);
    return result;
}

// Active values 3 and -1 are outside the three keyboard profiles, so no row may be checked for
// them.
TEST(ProfileManager, OpeningShowsTheThreeProfilesWithTheActiveOneChecked) {
    const struct {
        int active;
        int checked;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, -1}, {-1, -1}};
    for (const auto& c : cases) {
        DialogFixture f;
        f.manager.open(c.active);
        ASSERT_EQ(f.manager.rows().size(), 3u) << c.active;
        for (int i = 0; i < 3; ++i) {
            const ProfileRow& row = f.manager.rows()[static_cast<std::size_t>(i)];
            // All three opening rows name the same cache file; they are told apart only by the
            // profile each stands for.
            EXPECT_EQ(row.file, userFolderPath() / "$Profile0");
            EXPECT_EQ(row.name(), "$Profile0");
            EXPECT_EQ(row.folder(), userFolderPath().string() + "/");
            // Shown by the keyboard profile it stands for, not by the cache file's name.
            EXPECT_EQ(row.profile, i);
            EXPECT_EQ(f.manager.rowName(i), "Keyboard profile " + std::to_string(i + 1));
        }
        EXPECT_EQ(f.manager.checkedRow(), c.checked) << c.active;
        // A freshly opened dialog matches what the keyboard has, so Apply starts disabled.
        EXPECT_FALSE(f.manager.applyEnabled()) << c.active;
    }
}

TEST(ProfileManager, OpeningWithTheKeyboardOnProfile1ReadsNothing) {
    DialogFixture f(1);
    f.manager.open(f.access.activeProfile());
    EXPECT_EQ(f.manager.rows().size(), 3u);
    EXPECT_EQ(f.manager.checkedRow(), 1);
    EXPECT_FALSE(f.manager.applyEnabled());
    // The fixture cleared the trace after its own reads, so an empty trace means open() sent
    // nothing at all.
    EXPECT_TRUE(f.link.keyboard.trace().sent().empty());
}

TEST(ProfileManager, OneCheckAtATimeAndApplyFollowsTheChanges) {
    DialogFixture f(1);
    f.manager.open(1);
    f.manager.setChecked(2, true);
    EXPECT_EQ(f.manager.checkedRow(), 2) << "checking row 2 unchecks row 1";
    EXPECT_TRUE(f.manager.applyEnabled());
    f.manager.setChecked(1, true);
    EXPECT_EQ(f.manager.checkedRow(), 1);
    EXPECT_FALSE(f.manager.applyEnabled()) << "back as it was opened";
    f.manager.setChecked(0, false);
    EXPECT_EQ(f.manager.checkedRow(), 1) << "unchecking an unchecked row changes nothing";
    f.manager.setChecked(1, false);
    EXPECT_EQ(f.manager.checkedRow(), -1);
    EXPECT_TRUE(f.manager.applyEnabled());
    // Indexes 7 and -1 are outside the three rows; they must neither check a row nor uncheck row
    // 1.
    f.manager.setChecked(7, true);
    f.manager.setChecked(-1, true);
    EXPECT_EQ(f.manager.checkedRow(), -1) << "rows that are not there are ignored";
}

// Runs the Apply test once for each keyboard model in the instantiation below.
class ProfileManagerOnEachController : public ::testing::TestWithParam<KeyboardModel> {};

TEST_P(ProfileManagerOnEachController, ApplySwitchesToTheCheckedProfileStoresTheListAndReloads) {
    const KeyboardModel& model = GetParam();
    DialogFixture f(1, model);
    // The keyboard's profile 2 has a disabled key; the cache file holds something older.
    sim::FirmwareMemory memory = f.link.keyboard.memory();
    // Profile 2, position 9 (the ` key).
    const std::size_t entry = 2 * static_cast<std::size_t>(model.keyTableSize) + 3 * 9;
    // Three zero bytes at that entry, which the checks below expect to read back as a Disabled
    // record for profile 2.
    std::fill_n(memory.keyTables.begin() + static_cast<std::ptrdiff_t>(entry), 3, 0);
    f.link.keyboard.setMemory(memory);
    {
        // An older cache image with a disabled key on profile 0; finding it Default afterwards
        // proves the cache was rewritten from the keyboard.
        SettingsImage older;
        KeyFunctionRecord disabled;
        disabled.type = KeyFunctionType::Disabled;
        older.content().setRecord(0, 0x1E, disabled);
        ASSERT_TRUE(older.saveImageFile(f.store.cachePath()));
    }
    int replaced = 0;
    // Counts how often the store reports a replaced image; one reload must replace it exactly
    // once.
    f.store.setImageReplacedHandler([&] { ++replaced; });

    f.manager.open(f.access.activeProfile());
    f.manager.setChecked(2, true);
    ASSERT_TRUE(f.manager.applyEnabled());
    const ProfileApplyJob job = f.manager.apply();
    EXPECT_EQ(job.profile, 2);
    // apply() itself disables Apply, before the job has run.
    EXPECT_FALSE(f.manager.applyEnabled()) << "Apply is disabled once applied";
    EXPECT_TRUE(f.link.keyboard.trace().sent().empty()) << "the window part sends nothing";

    const ProfileApplyResult result = runProfileManagerApply(job, f.access, f.store, f.setter());
    f.manager.applyDone(result);
    EXPECT_TRUE(result.switched);
    EXPECT_EQ(result.activeProfile, 2);
    EXPECT_TRUE(f.prompter.messages.empty());

    // The switch: WriteDeviceInfo with byte 10 = 2, then the reload reads.
    const std::vector<Report> sent = f.link.keyboard.trace().sent();
    // The index of the single WriteDeviceInfo report; every reload read must come after it.
    const std::size_t write = firstIndexOf(sent, kOpWriteDeviceInfo);
    ASSERT_LT(write, sent.size());
    EXPECT_EQ(countOf(sent, kOpWriteDeviceInfo), 1u);
    EXPECT_EQ(sent[write][kPayloadOffset + kDeviceInfoActiveProfile], 2);
    EXPECT_EQ(f.link.keyboard.memory().deviceInfo[kDeviceInfoActiveProfile], 2);
    EXPECT_GT(firstIndexOf(sent, kOpReadKeyTable), write);
    // Key table reads carry 56 bytes each, rounded up: a 112-byte table needs (112 + 55) / 56 = 2
    // reports, a 113-byte one 3.
    const std::size_t reportsPerTable = (static_cast<std::size_t>(model.keyTableSize) + 55) / 56;
    // All three profiles' tables are read again, not only the new active one.
    EXPECT_EQ(countOf(sent, kOpReadKeyTable), 3 * reportsPerTable) << "three whole key tables";
    EXPECT_GT(firstIndexOf(sent, kOpReadMacroArea), write);
    EXPECT_LT(firstIndexOf(sent, kOpReadMacroArea), sent.size());

    // "PROFILES": the count and the three paths.
    EXPECT_EQ(f.profilesValue("PROFILE00"), "3");
    for (const char* name : {"PROFILE01", "PROFILE02", "PROFILE03"}) {
        EXPECT_EQ(f.profilesValue(name), f.store.cachePath().string()) << name;
    }
    // No PROFILE04 value, so the stored list is exactly the three rows and nothing past its count.
    EXPECT_EQ(f.profilesValue("PROFILE04"), "<none>");

    // The cache file and the image hold what the keyboard holds now.
    const std::optional<ImageContent> cached = readProfileFile(f.store.cachePath());
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->record(2, 0x029).type, KeyFunctionType::Disabled);
    EXPECT_EQ(cached->record(0, 0x1E).type, KeyFunctionType::Default) << "the older content went";
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(f.settings.content().record(2, 0x029).type, KeyFunctionType::Disabled);
}

// Each instance is named by the model's key table size.
INSTANTIATE_TEST_SUITE_P(Controllers, ProfileManagerOnEachController,
                         ::testing::Values(kModel505B, kModel7903), [](const auto& model) {
                             return std::to_string(model.param.keyTableSize);
                         });

TEST(ProfileManager, AnAddedFilesRowCantBeMadeActiveAndSaysWhy) {
    // Row counts just past the three keyboard rows and far beyond them.
    for (const int rowCount : {4, 257}) {
        DialogFixture f(0);
        f.manager.open(0);
        // The same file is loaded again and again; a path already in the list is appended once
        // more.
        while (f.manager.rows().size() < static_cast<std::size_t>(rowCount)) {
            f.manager.loadFile(f.file("more.fwc"));
        }
        ASSERT_TRUE(f.manager.addNewFile(f.file("new.fwc")));
        // Rows are counted from 0, so the row appended after rowCount rows has index rowCount.
        const int added = rowCount;  // the row of new.fwc
        EXPECT_EQ(f.manager.rowName(added), "new") << "an added file shows its own name";
        EXPECT_EQ(f.manager.rowName(rowCount - 1), "more");
        // Both a loaded row and an added row stand for no keyboard profile, so checking either is
        // refused with a message.
        for (const int row : {rowCount - 1, added}) {
            EXPECT_EQ(f.manager.profileOfRow(row), -1) << row;
            f.prompter.messages.clear();
            EXPECT_FALSE(f.manager.setChecked(row, true)) << row;
            EXPECT_EQ(f.manager.checkedRow(), 0) << "the keyboard's profile stays checked";
            EXPECT_EQ(f.prompter.messages,
                      std::vector<std::string>{text("PROFILE_ROW_NOT_ON_KEYBOARD")});
        }
        // Apply stores the list and leaves the keyboard on an editable profile.
        const ProfileApplyResult result = applyAndWait(f);
        // The check stayed on row 0, so Apply asks for profile 0 and the keyboard stays there.
        EXPECT_EQ(result.requestedProfile, 0) << rowCount;
        EXPECT_EQ(f.link.keyboard.memory().deviceInfo[kDeviceInfoActiveProfile], 0) << rowCount;
        EXPECT_EQ(f.profilesValue("PROFILE00"), std::to_string(rowCount + 1));
        // Value names count from 1 after the count in PROFILE00: with 4 rows before new.fwc, the
        // last "more" row (index 3) is stored as PROFILE04.
        EXPECT_EQ(f.profilesValue(profileListValueName(rowCount)), f.file("more.fwc").string());
    }
}

// Only rows 0 to 2 stand for keyboard profiles; negative and out-of-range rows give -1.
TEST(ProfileManager, EachRowGivesTheKeyboardProfileItStandsFor) {
    DialogFixture f(0);
    f.manager.open(0);
    f.manager.loadFile(f.file("a.fwc"));
    const struct {
        int row;
        int profile;
    } cases[] = {{-1, -1}, {0, 0}, {1, 1}, {2, 2}, {3, -1}, {4, -1}, {70000, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(f.manager.profileOfRow(c.row), c.profile) << c.row;
    }
    // Removing a keyboard profile's row leaves the others standing for their own profiles.
    f.manager.deleteRow(0);
    EXPECT_EQ(f.manager.profileOfRow(0), 1);
    EXPECT_EQ(f.manager.rowName(0), "Keyboard profile 2");
    EXPECT_EQ(f.manager.profileOfRow(2), -1);
    ASSERT_TRUE(f.manager.setChecked(1, true));
    // Row 1 now stands for profile 2, so the job asks for profile 2, not 1.
    EXPECT_EQ(f.manager.apply().profile, 2);
}

TEST(ProfileManager, ApplyWithNothingCheckedStoresTheListAndOnlyReloads) {
    DialogFixture f(1);
    f.manager.open(1);
    f.manager.setChecked(1, false);
    const ProfileApplyResult result = applyAndWait(f);
    // With no row checked, no profile is requested and the keyboard stays on profile 1.
    EXPECT_EQ(result.requestedProfile, -1);
    EXPECT_EQ(result.activeProfile, 1);
    const std::vector<Report> sent = f.link.keyboard.trace().sent();
    EXPECT_EQ(countOf(sent, kOpWriteDeviceInfo), 0u);
    // No switch is written, but all three tables are still read; 30 is three whole tables of the
    // default model.
    EXPECT_EQ(countOf(sent, kOpReadKeyTable), 30u);
    EXPECT_EQ(f.profilesValue("PROFILE00"), "3");
    EXPECT_TRUE(f.prompter.messages.empty());
}

TEST(ProfileManager, ASwitchTheKeyboardDoesNotTakeIsReported) {
    DialogFixture f(1);
    f.manager.open(1);
    f.manager.setChecked(0, true);
    // With the keyboard unplugged, the job cannot write the switch or read anything back.
    f.link.keyboard.unplug();
    const ProfileApplyResult result = applyAndWait(f);
    EXPECT_FALSE(result.switched);
    EXPECT_EQ(f.prompter.messages,
              std::vector<std::string>{"The keyboard did not switch to the checked profile. Please "
                                       "check that it is connected and apply again."});
    // Nothing could be read, so the image holds the default content rather than any keyboard data.
    EXPECT_EQ(f.settings.content().image, defaultImageContent().image)
        << "an unreadable keyboard leaves the default image";
    EXPECT_EQ(f.profilesValue("PROFILE00"), "3") << "the list is stored all the same";
}

// The config home given to this manager is a regular file, so the profile list cannot be written
// there.
TEST(ProfileManager, AListThatCannotBeStoredIsReported) {
    DialogFixture f(0);
    testing::writeBytes(f.file("not-a-folder"), {1});
    ProfileManager manager(f.programFolder(), AppProfileStore(f.file("not-a-folder")), f.prompter);
    manager.open(0);
    const ProfileApplyJob job = manager.apply();
    // The failure is reported at once, yet apply() still returns a job for the checked profile.
    EXPECT_EQ(job.profile, 0);
    ASSERT_EQ(f.prompter.messages.size(), 1u);
    EXPECT_EQ(f.prompter.messages[0],
              std::string("The profile list could not be saved in the file ") +
                  AppProfileStore(f.file("not-a-folder")).file().string() +
                  ". Please check that its folder can be written and that the disk is not full.");
}

TEST(ProfileManager, AddWritesAValidDefaultFileAndAppendsItsRow) {
    DialogFixture f(0);
    f.manager.open(0);
    ASSERT_TRUE(f.manager.addNewFile(f.file("mine")));
    const std::filesystem::path file = f.file("mine.fwc");
    const std::vector<std::uint8_t> bytes = readBytes(file);
    // A new profile file is 32832 bytes whatever the store held before.
    EXPECT_EQ(bytes.size(), 32832u);
    // The store's own check accepts the new file, and reading it back gives the default image.
    EXPECT_EQ(f.store.validateProfileFile(file), 1);
    const std::optional<ImageContent> loaded = readProfileFile(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->image, defaultImageContent().image);
    ASSERT_EQ(f.manager.rows().size(), 4u);
    EXPECT_EQ(f.manager.rows()[3].file, file);
    EXPECT_EQ(f.manager.rows()[3].name(), "mine");
    // The file is created in the fixture's temp folder, whose path is shown with a trailing
    // separator.
    EXPECT_EQ(f.manager.rows()[3].folder(), f.temp.path().string() + "/");
    EXPECT_TRUE(f.manager.applyEnabled());
    EXPECT_TRUE(f.prompter.messages.empty());
    EXPECT_TRUE(f.link.keyboard.trace().sent().empty());

    // An existing file is replaced whole (the save dialog asked before overwriting).
    testing::writeBytes(file, std::vector<std::uint8_t>(40000, 0xAB));
    // A file of 40000 bytes is cut to 32832, so nothing of the old bytes remains at its end.
    ASSERT_TRUE(f.manager.addNewFile(file));
    EXPECT_EQ(readBytes(file).size(), 32832u);
}

TEST(ProfileManager, TheProposedNewFileLiesInsideTheUserFolder) {
    DialogFixture f(0);
    // The proposal is known before open() is called.
    EXPECT_EQ(f.manager.proposedNewFile(), userFolderPath() / "New profile.fwc");
    f.manager.open(0);
    f.prompter.files.push_back(f.manager.proposedNewFile());
    // The prompter hands the proposed path to onAdd() as if the save dialog had returned it.
    ASSERT_TRUE(f.manager.onAdd());
    EXPECT_EQ(readBytes(userFolderPath() / "New profile.fwc").size(), 32832u);
    // Checks that the name is joined to the folder as a path element, not glued onto the folder's
    // text.
    EXPECT_FALSE(std::filesystem::exists(userFolderPath().string() + "New profile.fwc"));
    // The prompter has no file left to give, which stands for a cancelled dialog.
    EXPECT_FALSE(f.manager.onAdd()) << "a cancelled save dialog adds nothing";
    EXPECT_EQ(f.manager.rows().size(), 4u);
}

TEST(ProfileManager, AFileThatCannotBeCreatedIsReportedAndAddsNoRow) {
    DialogFixture f(0);
    f.manager.open(0);
    // A path below a regular file cannot be created, whoever runs the test.
    testing::writeBytes(f.file("plain"), {1});
    // A regular file cannot contain entries, so creating this path fails even for root.
    const std::filesystem::path below = f.file("plain") / "new.fwc";
    EXPECT_FALSE(f.manager.addNewFile(below));
    EXPECT_EQ(f.prompter.messages,
              std::vector<std::string>{
                  std::string("The file ") + below.string() +
                  " could not be created. Please choose a folder you can write to."});
    EXPECT_EQ(f.manager.rows().size(), 3u);
    // Nothing was added, so the list still matches the keyboard and Apply stays off.
    EXPECT_FALSE(f.manager.applyEnabled());
}

TEST(ProfileManager, AddIntoAFolderWithoutWritePermissionIsReportedAndAddsNoRow) {
    DialogFixture f(0);
    f.manager.open(0);
    const std::filesystem::path locked = f.file("locked");
    std::filesystem::create_directories(locked);
    // Read and execute only, so no new entries can be made in the folder by an unprivileged user.
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    // The permission check is made in a process of an unprivileged user, since root would be
    // allowed to write anyway.
    ASSERT_TRUE(testing::handToUnprivilegedUser(f.temp.path()));

    // What the child saw, compared there (it has no GoogleTest) and printed when it differs.
    const std::string expected = "refused|3|The file " + (locked / "new.fwc").string() +
                                 " could not be created. Please choose a folder you can write to.";
    // The lambda runs in the child; only its boolean comes back, so the child prints its own
    // result when it differs.
    const testing::UnprivilegedRun outcome = testing::runUnprivileged([&] {
        const bool added = f.manager.addNewFile(locked / "new.fwc");
        std::string out = added ? "added" : "refused";
        out += "|" + std::to_string(f.manager.rows().size());
        for (const std::string& message : f.prompter.messages) {
            out += "|" + message;
        }
        if (out != expected) {
            std::fprintf(stderr, "the child saw: %s\n", out.c_str());
        }
        return out == expected;
    });
    ASSERT_TRUE(outcome.finished) << outcome.problem;
    EXPECT_TRUE(outcome.result) << "expected " << expected << " (what the child saw is above)";
    EXPECT_FALSE(std::filesystem::exists(locked / "new.fwc"));
    // Besides the target file, no partly written file may be left in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(locked)) << "no temporary file is left behind";
    ::chmod(locked.c_str(), 0755);  // so the folder can be removed by a user who is not root
}

TEST(ProfileManager, LoadAppendsTheChosenFileWithoutReadingIt) {
    DialogFixture f(0);
    f.manager.open(0);
    // The file does not exist; Load only appends its path and never opens it.
    f.prompter.files.push_back(f.file("elsewhere/other.bin"));
    ASSERT_TRUE(f.manager.onLoad());
    ASSERT_EQ(f.manager.rows().size(), 4u);
    EXPECT_EQ(f.manager.rows()[3].name(), "other");
    EXPECT_EQ(f.manager.rows()[3].folder(), f.file("elsewhere").string() + "/");
    EXPECT_TRUE(f.manager.applyEnabled());
    EXPECT_FALSE(f.manager.onLoad()) << "cancelled";
    EXPECT_EQ(f.manager.rows().size(), 4u);
    // Loading from another folder does not change the folder the load dialog opens in.
    EXPECT_EQ(f.manager.loadFolder(), userFolderPath());

    // The stored list holds the file's own path, extension and all.
    applyAndWait(f);
    // Three keyboard rows come first, so the fourth row is stored as PROFILE04, with its .bin
    // extension kept.
    EXPECT_EQ(f.profilesValue("PROFILE04"), f.file("elsewhere/other.bin").string());
}

TEST(ProfileManager, DeleteMovesTheSelectionAndKeepsTheCheckOnItsFile) {
    DialogFixture f(0);
    f.manager.open(0);
    f.manager.loadFile(f.file("a.fwc"));
    f.manager.loadFile(f.file("b.fwc"));  // rows: cache, cache, cache, a, b
    f.manager.setChecked(2, true);

    // deleteRow returns the row that takes the selection, here the one that moved into the deleted
    // row's place.
    EXPECT_EQ(f.manager.deleteRow(1), 1) << "the next row takes the selection";
    EXPECT_EQ(f.manager.checkedRow(), 1) << "profile 3's row keeps its check at its new position";
    EXPECT_EQ(f.manager.profileOfRow(1), 2);
    EXPECT_EQ(f.manager.rows()[2].file, f.file("a.fwc"));
    // When the last row is removed there is no next row, so the one before it is selected.
    EXPECT_EQ(f.manager.deleteRow(3), 2) << "the last row removed: the one before it";
    EXPECT_EQ(f.manager.rows().size(), 3u);
    EXPECT_EQ(f.manager.deleteRow(1), 1) << "the checked row removed";
    EXPECT_EQ(f.manager.checkedRow(), -1);
    // An index past the end removes nothing and returns -1.
    EXPECT_EQ(f.manager.deleteRow(5), -1) << "not a row";
    EXPECT_EQ(f.manager.rows().size(), 2u);
    EXPECT_EQ(f.manager.deleteRow(0), 0);
    // Deleting from an empty list returns -1.
    EXPECT_EQ(f.manager.deleteRow(0), -1) << "the list is empty";
    EXPECT_TRUE(f.manager.rows().empty());
    EXPECT_TRUE(f.manager.applyEnabled());

    const ProfileApplyResult result = applyAndWait(f);
    EXPECT_EQ(result.requestedProfile, -1);
    // An empty list is stored as a count of 0.
    EXPECT_EQ(f.profilesValue("PROFILE00"), "0");
}

TEST(ProfileManager, ASwitchFromTheMainWindowChecksItsRowAndDisablesApply) {
    DialogFixture f(1);
    f.manager.open(1);
    f.manager.loadFile(f.file("a.fwc"));
    f.manager.setChecked(0, true);
    ASSERT_TRUE(f.manager.applyEnabled());
    // The keyboard switched from the main window: its row is checked and the dialog again matches
    // the keyboard, so Apply turns off.
    f.manager.showActiveProfile(2);
    EXPECT_EQ(f.manager.checkedRow(), 2);
    EXPECT_FALSE(f.manager.applyEnabled());
    f.manager.showActiveProfile(3);
    // Only values 0 to 2 map to rows; 3 checks nothing even though a row with index 3 exists.
    EXPECT_EQ(f.manager.checkedRow(), -1) << "row 3 is a file, not the no-profile state";
}

TEST(ProfileManager, ReopeningRebuildsTheList) {
    DialogFixture f(0);
    f.manager.open(0);
    f.manager.loadFile(f.file("a.fwc"));
    f.manager.setChecked(2, true);
    applyAndWait(f);
    // open() discards the loaded file's row and rebuilds the three keyboard rows around the new
    // active profile.
    f.manager.open(f.access.activeProfile());
    EXPECT_EQ(f.manager.rows().size(), 3u);
    EXPECT_EQ(f.manager.checkedRow(), 2);
    EXPECT_FALSE(f.manager.applyEnabled());
    // A keyboard with no editable profile (its own shortcut): no row is checked.
    f.manager.open(3);
    EXPECT_EQ(f.manager.checkedRow(), -1);
}

TEST(ProfileList, ValueNamesAreNumberedWithTwoDigits) {
    EXPECT_EQ(profileListValueName(0), "PROFILE00");
    EXPECT_EQ(profileListValueName(7), "PROFILE07");
    EXPECT_EQ(profileListValueName(12), "PROFILE12");
    // The number is padded to at least two digits; larger numbers keep all their digits.
    EXPECT_EQ(profileListValueName(300), "PROFILE300");
}

TEST(ProfileList, OneWriteSetsTheListAndKeepsEverythingElse) {
    testing::TempFolder temp;
    const AppProfileStore store(temp.path());
    ASSERT_TRUE(store.writeString("PROFILES", "Flip", "1"));
    ASSERT_TRUE(store.writeString("Other", "PROFILE00", "kept"));
    // A stale value past the new list's end, which writeProfileList leaves in place.
    ASSERT_TRUE(store.writeString("PROFILES", "PROFILE03", "from a longer list"));
    const std::vector<std::filesystem::path> files{"/home/u/配置 1.fwc", "/tmp/b.fwc"};
    // Writes the count and the paths into "PROFILES" in one call, leaving other names and other
    // sections alone.
    ASSERT_TRUE(writeProfileList(store, files));
    EXPECT_EQ(store.getString("PROFILES", "PROFILE00"), "2");
    EXPECT_EQ(store.getString("PROFILES", "PROFILE01"), "/home/u/配置 1.fwc");
    EXPECT_EQ(store.getString("PROFILES", "PROFILE02"), "/tmp/b.fwc");
    EXPECT_EQ(store.getString("PROFILES", "Flip"), "1");
    EXPECT_EQ(store.getString("Other", "PROFILE00"), "kept");
    EXPECT_EQ(store.getString("PROFILES", "PROFILE03"), "from a longer list")
        << "the count marks the end of the list";
    // A store made without a folder has no file, so the write fails.
    EXPECT_FALSE(writeProfileList(AppProfileStore(), files)) << "a store without a file";
}

}  // namespace
}  // namespace quillmar
