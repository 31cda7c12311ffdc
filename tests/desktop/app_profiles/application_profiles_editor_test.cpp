// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The "Application profiles" dialog's logic: what it reads, the edits it holds, what OK writes
// (and never over a damaged file without a yes), and what it says.
#include "desktop/app_profiles/application_profiles_editor.h"

#include <gtest/gtest.h>

#include <fstream>

#include "config/file_io.h"
#include "config/language.h"
#include "tests/config/temp_folder.h"
#include "tests/desktop/key_assignment/answering_prompter.h"

namespace quillmar {
namespace {

// A RunningApplications that reports exactly the names a test stores in names, in that order, so
// addChoices works from a fixed list.
class ListedApplications : public RunningApplications {
public:
    std::vector<std::string> list() override { return names; }
    std::vector<std::string> names;
};

// Following on, default profile index 1 and two rules in file order. The numbers are zero-based
// indexes: "xclock = 2" is the third profile, and the Add cases below refuse 3 as "no profile 4".
constexpr const char* kSample =
    "[follow]\n"
    "on = yes\n"
    "default = 1\n"
    "[rules]\n"
    "xclock = 2\n"
    "Firefox = 0\n";

class ApplicationProfilesEditorTest : public ::testing::Test {
protected:
    // Nothing creates this path until write() runs, so a test that never writes opens an editor
    // over a missing file.
    std::filesystem::path file() const { return folder.path() / "quillmar" / "rules.ini"; }
    void write(const std::string& text) {
        std::filesystem::create_directories(file().parent_path());
        std::ofstream(file(), std::ios::binary) << text;
    }
    // An absent file reads as "<missing>", which differs from every text these tests write.
    std::string content() const { return readWholeFile(file()).value_or("<missing>"); }
    // Each call builds a new editor that reads the file as it is at that moment. running and
    // prompter stay shared, so the questions and messages of every editor in one test pile up in
    // the same prompter.
    ApplicationProfilesEditor open(FocusSource source = FocusSource::X11) {
        return ApplicationProfilesEditor(file(), running, source, prompter);
    }

    testing::TempFolder folder;
    ListedApplications running;
    testing::AnsweringPrompter prompter;
};

TEST_F(ApplicationProfilesEditorTest, OpensWhatTheFileHoldsOrTheDefaults) {
    {
        // This editor lives only in this block and reads before write() below, so it sees no file.
        const ApplicationProfilesEditor editor = open();
        EXPECT_EQ(editor.profiles(), ApplicationProfiles{}) << "no file: the defaults";
        EXPECT_FALSE(editor.damaged());
        EXPECT_EQ(editor.message(), EditorMessage::None);
        // The argument selects the text language. With 1 the English words checked in these tests
        // appear, and focusNote(0) below gives another text.
        EXPECT_EQ(editor.messageText(1), "");
    }
    write(kSample);
    const ApplicationProfilesEditor editor = open();
    EXPECT_EQ(editor.profiles().defaultProfile, 1);
    EXPECT_TRUE(editor.profiles().following);
    EXPECT_EQ(editor.rules(), (std::vector<ApplicationRule>{{"xclock", 2}, {"Firefox", 0}}));
    // Loading is not an edit, so a freshly opened editor reports no change even when the file held
    // rules.
    EXPECT_FALSE(editor.changed());
}

TEST_F(ApplicationProfilesEditorTest, AddTakesATrimmedNameAndChangesAKnownApplicationsRule) {
    write(kSample);
    struct Case {
        const char* typed;
        int profile;
        AddOutcome outcome;
        std::size_t row;
        const char* why;
    };
    // All cases run on one editor in order, so each expected row depends on those before it. gimp
    // becomes row 2 after kSample's two rules, and the trimmed steam_app_570 becomes row 3. XCLOCK
    // matches row 0 case-insensitively and changes it rather than adding a row.
    const Case cases[] = {
        {"gimp", 1, AddOutcome::Added, 2, "a new rule at the end"},
        {"  steam_app_570\t", 2, AddOutcome::Added, 3, "blanks at the ends dropped"},
        {"XCLOCK", 0, AddOutcome::Changed, 0, "letter case ignored: xclock's rule"},
        {"", 0, AddOutcome::Refused, 0, "empty"},
        {"   ", 0, AddOutcome::Refused, 0, "blanks only"},
        {"a=b", 0, AddOutcome::Refused, 0, "an equals sign"},
        {"[follow]", 0, AddOutcome::Refused, 0, "a section"},
        {"; note", 0, AddOutcome::Refused, 0, "a comment"},
        {"#x", 0, AddOutcome::Refused, 0, "a comment"},
        {"vlc", 3, AddOutcome::Refused, 0, "no profile 4"},
        {"vlc", -1, AddOutcome::Refused, 0, "no profile 0 below"},
    };
    ApplicationProfilesEditor editor = open();
    for (const Case& c : cases) {
        const AddResult result = editor.add(c.typed, c.profile);
        EXPECT_EQ(result.outcome, c.outcome) << c.why;
        // A refusal has no meaningful row, so only the message is checked.
        if (c.outcome == AddOutcome::Refused) {
            EXPECT_EQ(editor.message(), EditorMessage::BadName) << c.why;
            EXPECT_NE(editor.messageText(1).find("window class"), std::string::npos);
        } else {
            EXPECT_EQ(result.row, c.row) << c.why;
            EXPECT_EQ(editor.message(), EditorMessage::None) << c.why;
        }
    }
    // xclock's profile became 0 in place and its stored spelling stayed lowercase; refused names
    // left nothing behind.
    EXPECT_EQ(editor.rules(),
              (std::vector<ApplicationRule>{
                  {"xclock", 0}, {"Firefox", 0}, {"gimp", 1}, {"steam_app_570", 2}}));
}

TEST_F(ApplicationProfilesEditorTest, RemoveSetProfileDefaultAndFollowingEditOnlyWhatIsThere) {
    write(kSample);
    ApplicationProfilesEditor editor = open();
    // kSample gives only rows 0 and 1, and profile 3 is past the three profiles, so each of these
    // calls returns false.
    EXPECT_FALSE(editor.remove(2));
    EXPECT_FALSE(editor.setProfile(2, 1));
    EXPECT_FALSE(editor.setProfile(0, 3));
    // Refused edits do not count as changes.
    EXPECT_FALSE(editor.changed());

    // Row 1 (Firefox) moves to profile 2 before row 0 is removed, so afterwards Firefox is the
    // only rule and keeps profile 2.
    EXPECT_TRUE(editor.setProfile(1, 2));
    EXPECT_TRUE(editor.remove(0));
    editor.setDefaultProfile(std::nullopt);
    editor.setFollowing(false);
    EXPECT_TRUE(editor.changed());
    // A default-built ApplicationProfiles has no default profile, matching
    // setDefaultProfile(std::nullopt); only following and rules differ from it.
    ApplicationProfiles wanted;
    wanted.following = false;
    wanted.rules = {{"Firefox", 2}};
    EXPECT_EQ(editor.profiles(), wanted);

    // An out-of-range default is ignored, not clamped: 5 is past index 2, so the earlier nullopt
    // stays.
    editor.setDefaultProfile(5);
    EXPECT_EQ(editor.profiles().defaultProfile, std::nullopt) << "no profile 6: unchanged";
    editor.setDefaultProfile(2);
    EXPECT_EQ(editor.profiles().defaultProfile, 2);
}

TEST_F(ApplicationProfilesEditorTest, AddOffersTheRunningApplicationsWithoutARule) {
    write(kSample);
    // firefox matches the Firefox rule despite its case. bad=name, which Add would refuse, is not
    // offered either. That leaves gimp and xterm.
    running.names = {"firefox", "gimp", "xterm", "bad=name"};
    ApplicationProfilesEditor editor = open();
    EXPECT_EQ(editor.addChoices(), (std::vector<std::string>{"gimp", "xterm"}));
    editor.add("gimp", 1);
    editor.remove(0);  // xclock is not running: nothing new to offer
    // Once gimp has a rule it leaves the offer. Removing xclock's rule adds nothing, because only
    // running names are candidates.
    EXPECT_EQ(editor.addChoices(), (std::vector<std::string>{"xterm"}));
}

TEST_F(ApplicationProfilesEditorTest, OkWritesTheEditsAndNothingWithoutAnEdit) {
    ApplicationProfilesEditor untouched = open();
    // With no edit, save reports Unchanged and creates neither the file nor its folder.
    EXPECT_EQ(untouched.save(), SaveOutcome::Unchanged);
    EXPECT_FALSE(std::filesystem::exists(file())) << "no file made for nothing";

    ApplicationProfilesEditor editor = open();
    editor.add("xclock", 2);
    editor.setDefaultProfile(0);
    editor.setFollowing(false);
    EXPECT_EQ(editor.save(), SaveOutcome::Saved);
    EXPECT_FALSE(editor.changed());
    // parseApplicationProfiles returns an optional; comparing it with the editor's value shows the
    // written text reads back as the same profiles.
    EXPECT_EQ(parseApplicationProfiles(content()), editor.profiles());
    // A plain save asks nothing and reports nothing.
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(ApplicationProfilesEditorTest, AFailedWriteIsReportedAndTheEditsStay) {
    // The rules file's folder can't be made: a file is in its place.
    std::ofstream(folder.path() / "blocker") << "x";
    // blocker is a regular file, so the folder blocker/ cannot be created and the write fails.
    ApplicationProfilesEditor editor(folder.path() / "blocker" / "rules.ini", running,
                                     FocusSource::X11, prompter);
    editor.add("xclock", 1);
    EXPECT_EQ(editor.save(), SaveOutcome::Failed);
    ASSERT_EQ(prompter.messages.size(), 1U);
    // The failure message names the target path.
    EXPECT_NE(prompter.messages[0].find("blocker/rules.ini"), std::string::npos);
    // A failed save keeps the changed flag and the edits, so OK can be tried again.
    EXPECT_TRUE(editor.changed());
    EXPECT_EQ(editor.rules().size(), 1U);
}

TEST_F(ApplicationProfilesEditorTest, ADamagedFileIsNamedAndReplacedOnlyAfterAYesWithACopyKept) {
    const std::string damaged = "[follow]\non = perhaps\n[rules]\nxclock = 2\n";
    write(damaged);
    ApplicationProfilesEditor editor = open();
    EXPECT_TRUE(editor.damaged());
    // Nothing of a damaged file is kept, not even its valid xclock rule.
    EXPECT_EQ(editor.profiles(), ApplicationProfiles{}) << "starts from the defaults";
    EXPECT_EQ(editor.message(), EditorMessage::DamagedFile);
    const std::string said = editor.messageText(1);
    EXPECT_NE(said.find(file().string()), std::string::npos) << said;
    EXPECT_NE(said.find("line 2"), std::string::npos) << said;

    // OK without an edit leaves it alone, without a question.
    EXPECT_EQ(editor.save(), SaveOutcome::Unchanged);
    EXPECT_TRUE(prompter.questions.empty());

    // An edit does not clear the damaged notice; only a successful save does.
    editor.add("gimp", 1);
    EXPECT_EQ(editor.message(), EditorMessage::DamagedFile) << "still said after an Add";
    // One scripted answer: No to the overwrite question.
    prompter.answers = {false};
    EXPECT_EQ(editor.save(), SaveOutcome::Declined);
    ASSERT_EQ(prompter.questions.size(), 1U);
    // The question names the copy's path. After No, that copy does not exist and the file is
    // untouched.
    EXPECT_NE(prompter.questions[0].find(editor.damagedCopy().string()), std::string::npos);
    EXPECT_EQ(content(), damaged);
    EXPECT_FALSE(std::filesystem::exists(editor.damagedCopy()));

    prompter.answers = {true};
    EXPECT_EQ(editor.save(), SaveOutcome::Saved);
    // After Yes the damaged text is copied aside byte for byte. The new file holds only gimp,
    // since the editor began from the defaults.
    EXPECT_EQ(readWholeFile(editor.damagedCopy()), damaged);
    EXPECT_EQ(parseApplicationProfiles(content())->rules,
              (std::vector<ApplicationRule>{{"gimp", 1}}));
    EXPECT_FALSE(editor.damaged());
    EXPECT_EQ(editor.message(), EditorMessage::None);
}

TEST_F(ApplicationProfilesEditorTest, TheNoteSaysWhereTheFocusIsSeenFrom) {
    struct Case {
        FocusSource source;
        const char* english;  // a part of the note; none: no note
    };
    // X11 needs no note; each of the other two sources gets one whose English text contains the
    // given words.
    const Case cases[] = {
        {FocusSource::X11, nullptr},
        {FocusSource::DesktopScript, "desktop script"},
        {FocusSource::None, "Without a display"},
    };
    for (const Case& c : cases) {
        const ApplicationProfilesEditor editor = open(c.source);
        const std::string note = editor.focusNote(1);
        if (c.english == nullptr) {
            EXPECT_EQ(note, "");
        } else {
            EXPECT_NE(note.find(c.english), std::string::npos) << note;
            // Language 0 is checked only for differing from the English note, not for its words.
            EXPECT_NE(editor.focusNote(0), note) << "the Chinese note is another text";
        }
    }
}

// profileName takes a zero-based profile index and a language; with language 1, indexes 0 and 2
// become Profile 1 and Profile 3.
TEST(ProfileNames, AreTheMainWindowsProfileTexts) {
    EXPECT_EQ(profileName(0, 1), "Profile 1");
    EXPECT_EQ(profileName(2, 1), "Profile 3");
    // In language 0 the name comes from the same text table, index 1 giving the key PROFILE_2.
    EXPECT_EQ(profileName(1, 0), text("PROFILE_2", 0));
}

}  // namespace
}  // namespace quillmar
