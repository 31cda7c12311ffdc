// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The user-mode file: defaults, values taken with care, names, batched writes and the template.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "config/ini_file.h"
#include "lighting/ini_edits.h"
#include "lighting/user_mode_file.h"
#include "tests/config/temp_folder.h"
#include "tests/desktop/lighting_panel/panel_fixture.h"
#include "tests/support/unprivileged.h"

namespace quillmar::testing {
namespace {

// Maps a button id to its slot in a content's key list; the id must be one keyColourButtonIndex
// knows, since the result is dereferenced unchecked.
std::size_t indexOfButton(int id) {
    return *keyColourButtonIndex(id);
}

TEST(UserModeFile, AFileWithoutEntriesGivesEveryKeyRedAndLinked) {
    TempFolder temp;
    const auto path = temp / "UserDengColor_0.userd";
    // A missing file and an empty file must both give the same defaults: present mode 0, the
    // colour brush, every key red and linked, and each name "0".
    for (const bool exists : {false, true}) {
        if (exists) {
            writeText(path, "");
        }
        const UserModeContent content = UserModeFile(path).loadPresentMode();
        EXPECT_EQ(content.presentMode, 0);
        EXPECT_EQ(content.settings, (UserModeSettings{kColourBrush, {}, {}}));
        for (const KeyColourEntry& key : content.keys) {
            EXPECT_EQ(key, (KeyColourEntry{{255, 0, 0}, true}));
        }
        for (const std::string& name : content.names) {
            EXPECT_EQ(name, "0");
        }
    }
}

TEST(UserModeFile, ThePresentModeSectionIsRead) {
    TempFolder temp;
    const auto path = temp / "modes.userd";
    // Only the section named by the present mode is read, so Mode0's entry for position 43 is
    // ignored; key entries are red,green,blue,linked, tool=1 selects the base brush, jcolor is the
    // base colour and color the brush colour.
    writeText(path,
              "[PRESENTMODE]\nmode=2\n[MODENAME]\n2=Night\n"
              "[Mode2]\n43=1,2,3,0\n110=4,5,6,1\ntool=1\njcolor=0,0,255\ncolor=9,8,7\n"
              "[Mode0]\n43=99,99,99,0\n");
    const UserModeContent content = UserModeFile(path).loadPresentMode();
    EXPECT_EQ(content.presentMode, 2);
    EXPECT_EQ(content.names[2], "Night");
    EXPECT_EQ(content.names[1], "0");
    EXPECT_EQ(content.settings, (UserModeSettings{kBaseBrush, {0, 0, 255}, {9, 8, 7}}));
    // Q sits at position 43 and its last field 0 makes it unlinked, while Fn at 110 ends in 1 and
    // is linked.
    EXPECT_EQ(content.keys[indexOfButton(1044)], (KeyColourEntry{{1, 2, 3}, false}));
    EXPECT_EQ(content.keys[indexOfButton(1174)], (KeyColourEntry{{4, 5, 6}, true}));
    // A key with no entry gets a default entry, the same red, linked colour as in the empty-file
    // case.
    EXPECT_EQ(content.keys[indexOfButton(1045)], KeyColourEntry{});  // W: no entry
}

TEST(UserModeFile, ValuesOutOfRangeAreClampedAndMalformedOnesReadAsTheDefault) {
    struct Case {
        const char* text;
        KeyColourEntry entry;
    };
    // Each component is clamped to 0..255 (300 to 255, -5 to 0), any nonzero link field counts as
    // linked, spaces are allowed, and fewer than four fields or a non-number falls back to the
    // default; an overflowing number is clamped rather than rejected.
    const Case cases[] = {
        {"300,-5,128,1", {{255, 0, 128}, true}},
        {"1,2,3,7", {{1, 2, 3}, true}},
        {" 1 , 2 ,3, 0", {{1, 2, 3}, false}},
        {"1,2,3", {{255, 0, 0}, true}},
        {"red", {{255, 0, 0}, true}},
        {"", {{255, 0, 0}, true}},
        {"99999999999999999999,0,0,0", {{255, 0, 0}, false}},
    };
    for (const Case& c : cases) {
        // value_or turns a rejected parse into the default entry, so one table states both clamped
        // and rejected results.
        EXPECT_EQ(parseKeyColour(c.text).value_or(KeyColourEntry{}), c.entry) << c.text;
    }
    EXPECT_EQ(parseColour("0,0,999"), (RgbColour{0, 0, 255}));
    // parseColour needs all three fields; parseLeadingInt reads an optional sign and the leading
    // digits, giving 0 when there are none.
    EXPECT_FALSE(parseColour("0,0"));
    EXPECT_EQ(parseLeadingInt(" 7x"), 7);
    EXPECT_EQ(parseLeadingInt("-3"), -3);
    EXPECT_EQ(parseLeadingInt("x"), 0);
}

TEST(UserModeFile, AClampedValueIsNotWrittenBack) {
    TempFolder temp;
    const auto path = temp / "modes.userd";
    // tool=5 is outside the two brushes and reads as the colour brush; 900 in jcolor is clamped to
    // 255.
    const std::string text = "[Mode0]\n43=300,0,0,1\ntool=5\njcolor=0,900,0\n";
    writeText(path, text);
    const UserModeContent content = UserModeFile(path).loadPresentMode();
    EXPECT_EQ(content.keys[indexOfButton(1044)].colour, (RgbColour{255, 0, 0}));
    EXPECT_EQ(content.settings.tool, kColourBrush);
    EXPECT_EQ(content.settings.baseColour, (RgbColour{0, 255, 0}));
    // Loading only reads, so the file stays byte for byte as written.
    EXPECT_EQ(readText(path), text);
}

TEST(UserModeFile, NamesLoseLineBreaks) {
    TempFolder temp;
    const UserModeFile file(temp / "modes.userd");
    // The carriage return and line feeds are dropped, so the text after them stays inside the
    // value instead of starting a section.
    ASSERT_TRUE(file.setModeName(3, "Evening\r\n[Mode3]\n43=0,0,0,0"));
    EXPECT_EQ(file.modeNames()[3], "Evening[Mode3]43=0,0,0,0");
    // The line break did not make a section of its own.
    EXPECT_EQ(CIniFile(file.path()).GetKeys("Mode3").size(), 0u);
}

TEST(IniEdits, OneWriteLeavesWhatTheSingleWritesWouldLeave) {
    TempFolder temp;
    const std::string start =
        "; colours\r\n[PRESENTMODE]\r\nmode=1\r\n[Mode1]\r\n43=1,1,1,1\r\ntool=0\r\n";
    const auto batched = temp / "batched.userd";
    const auto single = temp / "single.userd";
    writeText(batched, start);
    writeText(single, start);
    // The edits include a repeated key and a new section; one batched write must leave the same
    // bytes, comment and CRLF endings included, as seven single writes.
    const std::vector<IniEdit> edits{
        {"Mode1", "tool", "1"},        {"Mode1", "jcolor", "0,0,255"},
        {"Mode1", "43", "0,0,255,1"},  {"Mode1", "110", "0,0,255,1"},
        {"Mode1", "125", "0,0,255,1"}, {"Mode1", "125", "0,0,255,1"},
        {"MODENAME", "1", "Blue"},
    };
    ASSERT_TRUE(writeIniEdits(batched, edits));
    for (const IniEdit& edit : edits) {
        ASSERT_TRUE(CIniFile(single).WriteString(edit.section, edit.key, edit.value));
    }
    EXPECT_EQ(readText(batched), readText(single));
}

TEST(IniEdits, AFileThatCannotBeReadIsNotReplaced) {
    TempFolder temp;
    const auto path = temp / "modes.userd";
    writeText(path, "[Mode0]\n43=1,2,3,1\n");
    ::chmod(path.c_str(), 0);
    // Root reads every file; the edit runs as a user who can't read this one.
    ASSERT_TRUE(handToUnprivilegedUser(temp.path()));
    const UnprivilegedRun edit = runUnprivileged([&] {
        return writeIniEdits(path, std::vector<IniEdit>{{"Mode0", "43", "0,0,0,0"}});
    });
    ::chmod(path.c_str(), 0600);
    // finished and problem report on the unprivileged run itself; result is writeIniEdits' own
    // answer, which must be false with the file unchanged.
    ASSERT_TRUE(edit.finished) << edit.problem;
    EXPECT_FALSE(edit.result);
    EXPECT_EQ(readText(path), "[Mode0]\n43=1,2,3,1\n");
}

TEST(UserModeFile, AnUnreadableTemplateNeverOverwritesTheUsersModes) {
    TempFolder temp;
    const UserModeFile file(temp / "UserDengColor_1.userd");
    writeText(file.path(), "[MODENAME]\n0=Mine\n");
    // A template that cannot be read is refused before anything is written, so the user's names
    // survive; a readable one replaces them.
    EXPECT_FALSE(file.resetFrom(temp / "missing" / "UserDengColor_3.userd"));
    EXPECT_EQ(file.modeNames()[0], "Mine");
    writeText(temp / "UserDengColor_3.userd", "[MODENAME]\n0=Template\n");
    EXPECT_TRUE(file.resetFrom(temp / "UserDengColor_3.userd"));
    EXPECT_EQ(file.modeNames()[0], "Template");
}

}  // namespace
}  // namespace quillmar::testing
