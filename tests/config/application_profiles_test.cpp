// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The application profiles file and its rules: reading, writing, and which profile an application
// gets.
#include "config/application_profiles.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/config/temp_folder.h"

namespace quillmar {
namespace {

// Checks application profiles: which profile profileForApplication picks for a focused window, how
// set and remove treat names, and the text and file forms. sample() is the starting point for most
// tests: default profile 0, xclock on 2 and Steam_App_570 on 1. The lookup and remove cases depend
// on names matching without regard to letter case. The round trips compare whole
// ApplicationProfiles values, so formatting, parsing, saving and loading must each keep every
// field, the following flag included.
ApplicationProfiles sample() {
    ApplicationProfiles profiles;
    profiles.defaultProfile = 0;
    profiles.set("xclock", 2);
    profiles.set("Steam_App_570", 1);
    return profiles;
}

TEST(ApplicationProfiles, ARuleMatchesEitherClassPartOrTheAppIdWhateverTheLetterCase) {
    const ApplicationProfiles profiles = sample();
    struct Case {
        FocusedApplication focused;
        std::optional<int> profile;
        const char* why;
    };
    const Case cases[] = {
        {{"xclock", "XClock", "", false}, 2, "the instance"},
        {{"", "XCLOCK", "", false}, 2, "the class, another case"},
        {{"", "", "steam_app_570", false}, 1, "a Wayland app id"},
        {{"xterm", "XTerm", "", false}, 0, "no rule: the default"},
        {{"xclock", "XClock", "", true}, std::nullopt, "the program's own window"},
        {{}, 0, "a window without a class: the default"},
    };
    for (const Case& c : cases) {
        // A result of nullopt means no profile is picked, as for the program's own window, even
        // when its class has a rule.
        EXPECT_EQ(profileForApplication(profiles, c.focused), c.profile) << c.why;
    }
    ApplicationProfiles leaveAlone = profiles;
    // With no default, a window that matches no rule gets nothing; with following turned off, even
    // a window that matches a rule gets nothing.
    leaveAlone.defaultProfile.reset();
    EXPECT_EQ(profileForApplication(leaveAlone, {"xterm", "XTerm", "", false}), std::nullopt);
    ApplicationProfiles off = profiles;
    off.following = false;
    EXPECT_EQ(profileForApplication(off, {"xclock", "XClock", "", false}), std::nullopt);
}

TEST(ApplicationProfiles, SetRemoveAndTheFileRoundTrip) {
    ApplicationProfiles profiles = sample();
    // Setting XCLOCK replaces the xclock rule instead of adding a third rule.
    profiles.set("XCLOCK", 1);  // the same application: its rule changes
    ASSERT_EQ(profiles.rules.size(), 2U);
    EXPECT_EQ(profiles.find("xclock")->profile, 1);
    // Removing works in any letter case; a second remove of the same name finds nothing and
    // returns false.
    EXPECT_TRUE(profiles.remove("steam_app_570"));
    EXPECT_FALSE(profiles.remove("steam_app_570"));
    profiles.following = false;
    const std::optional<ApplicationProfiles> read =
        parseApplicationProfiles(formatApplicationProfiles(profiles));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, profiles);

    testing::TempFolder temp;
    const auto file = temp.path() / "quillmar" / "application-profiles.ini";
    // A missing file loads as the default value; the save must succeed though the test never made
    // the quillmar folder.
    EXPECT_EQ(loadApplicationProfiles(file), ApplicationProfiles{}) << "missing: the defaults";
    ASSERT_TRUE(saveApplicationProfiles(file, profiles));
    EXPECT_EQ(loadApplicationProfiles(file), profiles);
}

TEST(ApplicationProfiles, ALineThatCantBeReadIsNamed) {
    const std::pair<const char*, const char*> cases[] = {
        {"[follow]\non = maybe\n", "line 2: on is \"yes\" or \"no\", not \"maybe\""},
        {"[follow]\ndefault = 3\n", "line 2: default is 0, 1, 2 or none, not \"3\""},
        {"[rules]\nxclock = 5\n", "line 2: \"xclock = 5\" is not \"application = 0, 1 or 2\""},
        {"[rules]\nxclock\n", "line 2: \"xclock\" is not \"name = value\""},
        {"[games\n", "line 1: a section name without \"]\""},
        {"[colours]\n", "line 1: unknown section [colours]"},
        {"xclock = 1\n", "line 1: \"xclock\" is not known here"},
    };
    for (const auto& [text, why] : cases) {
        std::string problem;
        EXPECT_FALSE(parseApplicationProfiles(text, &problem)) << text;
        // Each message must match exactly, naming the line from 1 and quoting the bad text.
        EXPECT_EQ(problem, why);
    }
    // Comment lines starting with ';', blank lines, CRLF endings and spaces around names and '='
    // are all accepted, and a name may hold an inner space.
    const auto read = parseApplicationProfiles(
        "; comment\n\n[follow]\r\non=no\ndefault = 1\n[rules]\n  Steam App = 2  \n");
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->following);
    EXPECT_EQ(read->defaultProfile, 1);
    EXPECT_EQ(read->find("steam app")->profile, 2);
}

TEST(ApplicationProfiles, NamesTheFileCanHold) {
    for (const char* good : {"xclock", "org.kde.dolphin", "Steam App", "steam_app_570"}) {
        EXPECT_TRUE(validApplicationName(good)) << good;
    }
    // Refused names: empty, with '=' or a line break, beginning with '[', ';' or '#', or with a
    // space at either end; a name of 256 characters is refused as well.
    for (const char* bad : {"", "a=b", "[x", ";x", "#x", " x", "x ", "a\nb"}) {
        EXPECT_FALSE(validApplicationName(bad)) << bad;
    }
    EXPECT_FALSE(validApplicationName(std::string(256, 'a')));
}

}  // namespace
}  // namespace quillmar
