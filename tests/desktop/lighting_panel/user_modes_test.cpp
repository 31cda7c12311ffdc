// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Per-key colours and user modes against the simulated keyboard: painting keys, choosing a mode,
// the base colour and its links, names, and the load inside a lighting read.
#include <gtest/gtest.h>

#include "config/ini_file.h"
#include "desktop/lighting_panel/lighting_panel_ids.h"
#include "tests/desktop/lighting_panel/panel_fixture.h"

namespace quillmar::testing {
namespace {

using Reports = std::vector<std::string>;

constexpr int kQ = 1044;
constexpr int kW = 1045;
constexpr int kFn = 1174;
constexpr int kG1 = 1000;

// Effect 20 chosen from the list with the switch on.
void chooseUserModeEffect(PanelFixture& f) {
    f.readWithSwitchOn();
    f.panel.onEffectChange(f.panelProfile, f.listPosition(20));
    f.link.keyboard.trace().clear();
}

RgbColour keyboardColour(const PanelFixture& f, int profile, int position) {
    const auto colours = f.link.keyboard.memory().keyColors;
    const auto at = static_cast<std::size_t>(512 * profile + 3 * position);
    return {colours[at], colours[at + 1], colours[at + 2]};
}

TEST(UserModes, ClickingQWithTheBaseBrushPaintsItBlueAndLinked) {
    PanelFixture f;
    chooseUserModeEffect(f);
    f.panel.onTool(0, kBaseBrush);
    ASSERT_TRUE(f.panel.onBaseColour(0, RgbColour{0, 0, 255}).filesWritten);
    const PanelChange change = f.panel.paintKey(0, kQ);
    ASSERT_EQ(change.groups.size(), 1u);
    EXPECT_EQ(f.send(change), (Reports{kBegin, "04 94 01 11 03 81 00 00 00 00 FF", kEnd}));
    EXPECT_EQ(keyboardColour(f, 0, 43), (RgbColour{0, 0, 255}));
    EXPECT_EQ(CIniFile(f.modeFile(0)).GetString("Mode0", "43"), "0,0,255,1");
    EXPECT_EQ(f.panel.keyColours().buttonColour(0, kQ), (RgbColour{0, 0, 255}));
    EXPECT_TRUE(f.panel.keyColours().linked(0, *keyColourButtonIndex(kQ)));
    EXPECT_TRUE(f.panel.view().keyColoursShown);
}

TEST(UserModes, TheColourBrushPaintsUnlinked) {
    PanelFixture f;
    chooseUserModeEffect(f);
    f.panel.onBrushColour(0, RgbColour{0x10, 0x20, 0x30});
    EXPECT_EQ(f.send(f.panel.paintKey(0, kFn)),
              (Reports{kBegin, "04 BF 00 11 03 4A 01 00 10 20 30", kEnd}));
    EXPECT_EQ(CIniFile(f.modeFile(0)).GetString("Mode0", "110"), "16,32,48,0");
    EXPECT_EQ(CIniFile(f.modeFile(0)).GetString("Mode0", "color"), "16,32,48");
}

TEST(UserModes, AKeyClickPaintsNothingWithAnotherEffectOrOnAGKey) {
    PanelFixture f;
    chooseUserModeEffect(f);
    EXPECT_TRUE(f.panel.paintKey(0, kG1).sendsNothing());
    EXPECT_TRUE(f.panel.paintKey(0, 1057).sendsNothing());
    f.panel.onEffectChange(0, f.listPosition(6));
    const std::string before = readText(f.modeFile(0));
    EXPECT_TRUE(f.panel.paintKey(0, kQ).sendsNothing());
    EXPECT_EQ(readText(f.modeFile(0)), before);
    f.panel.onEffectChange(0, f.listPosition(20));
    f.panel.leaveLighting();
    EXPECT_TRUE(f.panel.paintKey(0, kQ).sendsNothing());
}

TEST(UserModes, ChoosingAModeOfAnEmptyFileSendsARedTable) {
    PanelFixture f(kModel7903);
    chooseUserModeEffect(f);
    writeText(f.modeFile(0), "");
    const PanelChange change = f.panel.onModeSelected(0, 3);
    const Reports reports = f.send(change);
    ASSERT_EQ(reports.size(), 10u);
    EXPECT_EQ(reports.front(), kBegin);
    EXPECT_EQ(reports.back(), kEnd);
    const std::vector<Report> sent = f.link.keyboard.trace().sent();
    for (std::size_t k = 0; k < 8; ++k) {
        const Report& report = sent[k + 1];
        EXPECT_EQ(report[kOpcodeByte], kOpWriteKeyColors);
        EXPECT_EQ(report[kLengthByte], 54);
        EXPECT_EQ(reportOffset(report), 54 * k);
    }
    for (const KeyColourButton& button : keyColourButtons()) {
        if (button.position != kGKeyPosition) {
            EXPECT_EQ(keyboardColour(f, 0, button.position), (RgbColour{255, 0, 0}))
                << button.buttonId;
        }
    }
    EXPECT_EQ(CIniFile(f.modeFile(0)).GetString("PRESENTMODE", "mode"), "3");
    EXPECT_EQ(f.panel.view().selectedMode, 3);
    EXPECT_TRUE(f.panel.onModeSelected(0, 10).sendsNothing());
    EXPECT_TRUE(f.panel.onModeSelected(0, -1).sendsNothing());
}

TEST(UserModes, TheTableOfAnotherProfileGoesToItsBlock) {
    PanelFixture f;
    f.selectProfile(1);
    chooseUserModeEffect(f);
    writeText(f.modeFile(1), "[Mode0]\n0=1,2,3,0\n");
    // The group carries its profile: the colours land in profile 1's block.
    f.send(f.panel.onModeSelected(1, 0));
    EXPECT_EQ(keyboardColour(f, 1, 0), (RgbColour{1, 2, 3}));
    EXPECT_EQ(keyboardColour(f, 0, 0), (RgbColour{255, 255, 255}));
}

TEST(UserModes, ABaseColourChangeRecoloursTheLinkedKeysWithOneFileWrite) {
    PanelFixture f;
    const std::string start =
        "[PRESENTMODE]\nmode=2\n[Mode2]\n43=0,0,0,1\n44=9,9,9,0\n110=0,0,0,1\n125=0,0,0,1\n"
        "tool=1\njcolor=0,0,0\ncolor=0,0,0\n";
    writeText(f.modeFile(0), start);
    chooseUserModeEffect(f);
    f.panel.refreshLinks();
    ASSERT_TRUE(f.panel.keyColours().linked(0, *keyColourButtonIndex(kQ)));
    ASSERT_FALSE(f.panel.keyColours().linked(0, *keyColourButtonIndex(kW)));
    ASSERT_FALSE(f.panel.keyColours().linked(0, *keyColourButtonIndex(1045 + 1)));  // E: red

    const PanelChange change = f.panel.onBaseColour(0, RgbColour{0, 0x80, 0});
    const Reports reports = f.send(change);
    ASSERT_EQ(reports.size(), 10u);  // one group of 8 WriteKeyColors
    EXPECT_EQ(keyboardColour(f, 0, 43), (RgbColour{0, 0x80, 0}));
    EXPECT_EQ(keyboardColour(f, 0, 110), (RgbColour{0, 0x80, 0}));
    EXPECT_EQ(keyboardColour(f, 0, 44), (RgbColour{9, 9, 9}));
    EXPECT_EQ(keyboardColour(f, 0, 45), (RgbColour{255, 0, 0}));
    EXPECT_EQ(keyboardColour(f, 0, 125), (RgbColour{0, 0x80, 0}));

    // The file is what the single writes of each key would have left.
    const auto single = f.temp.path() / "single.userd";
    writeText(single, start);
    const CIniFile reference(single);
    reference.WriteString("Mode2", "tool", "1");
    reference.WriteString("Mode2", "jcolor", "0,128,0");
    reference.WriteString("Mode2", "color", "0,0,0");
    // The keys in the order the window walks them: the 105 keys, the G keys (their shared entry
    // 125 is black like the old base colour, so they were linked; one entry for all nine), then
    // Fn.
    reference.WriteString("Mode2", "43", "0,128,0,1");
    reference.WriteString("Mode2", "125", "0,128,0,1");
    reference.WriteString("Mode2", "110", "0,128,0,1");
    EXPECT_EQ(readText(f.modeFile(0)), readText(single));

    // The same colour again changes nothing.
    EXPECT_TRUE(f.panel.onBaseColour(0, RgbColour{0, 0x80, 0}).sendsNothing());
}

TEST(UserModes, LinkedGKeysFollowTheBaseColour) {
    PanelFixture f;
    // Every key red and linked, the G keys (entry 125) among them.
    writeText(f.modeFile(0), "[Mode0]\njcolor=255,0,0\n");
    chooseUserModeEffect(f);
    EXPECT_TRUE(f.panel.keyColours().linked(0, *keyColourButtonIndex(kG1)));
    EXPECT_EQ(f.panel.keyColours().buttonColour(0, kG1), (RgbColour{255, 0, 0}));
    f.send(f.panel.onBaseColour(0, RgbColour{1, 1, 1}));
    for (const int g : {1000, 1001, 1002, 1003, 1004, 1140, 1141, 1142, 1143}) {
        EXPECT_EQ(f.panel.keyColours().buttonColour(0, g), (RgbColour{1, 1, 1})) << g;
    }
    EXPECT_EQ(keyboardColour(f, 0, 125), (RgbColour{1, 1, 1}));
    EXPECT_EQ(CIniFile(f.modeFile(0)).GetString("Mode0", "125"), "1,1,1,1");
}

// The G keys take the mode's entry of their shared position 125: it is shown, sent with the
// table, and a G key whose colour is not the base colour keeps it when the base colour changes.
TEST(UserModes, TheGKeysTakeTheEntryOfTheirPositionFromTheModeFile) {
    PanelFixture f;
    writeText(f.modeFile(0), "[Mode0]\n125=1,2,3,0\n43=9,9,9,0\njcolor=9,9,9\n");
    chooseUserModeEffect(f);  // the read sends the present mode's table
    EXPECT_EQ(keyboardColour(f, 0, 125), (RgbColour{1, 2, 3}));
    EXPECT_EQ(f.panel.keyColours().buttonColour(0, 1143), (RgbColour{1, 2, 3}));
    // The linked flags are the file's: G keys and Q not linked, W (no entry) red and linked.
    EXPECT_FALSE(f.panel.keyColours().linked(0, *keyColourButtonIndex(kG1)));
    EXPECT_FALSE(f.panel.keyColours().linked(0, *keyColourButtonIndex(kQ)));
    EXPECT_TRUE(f.panel.keyColours().linked(0, *keyColourButtonIndex(kW)));
    f.send(f.panel.onBaseColour(0, RgbColour{0, 0, 0x40}));
    EXPECT_EQ(keyboardColour(f, 0, 125), (RgbColour{1, 2, 3}));
    EXPECT_EQ(keyboardColour(f, 0, 43), (RgbColour{9, 9, 9}));
    EXPECT_EQ(keyboardColour(f, 0, 44), (RgbColour{0, 0, 0x40}));
}

TEST(UserModes, ModeNamesLoseLineBreaksAndNeedASelectedMode) {
    PanelFixture f;
    chooseUserModeEffect(f);
    f.panel.onModeSelected(0, 3);
    EXPECT_TRUE(f.panel.onModeNameEdited(0, "Dusk\r\n").filesWritten);
    EXPECT_EQ(CIniFile(f.modeFile(0)).GetString("MODENAME", "3"), "Dusk");
    EXPECT_EQ(f.panel.view().modeNames[3], "Dusk");

    // A present mode outside 0..9 selects nothing; a name edit then changes nothing.
    CIniFile(f.modeFile(0)).WriteString("PRESENTMODE", "mode", "12");
    f.send(f.panel.loadUserMode(0));
    EXPECT_EQ(f.panel.view().selectedMode, -1);
    const std::string before = readText(f.modeFile(0));
    f.panel.onModeNameEdited(0, "Lost");
    EXPECT_EQ(readText(f.modeFile(0)), before);
    EXPECT_EQ(f.panel.view().modeNames[3], "Dusk");
}

TEST(UserModes, AReadWithModeNamesLoadsThePresentModeInsideItsGroup) {
    PanelFixture f;
    writeText(f.modeFile(0), "[PRESENTMODE]\nmode=1\n[MODENAME]\n1=Glow\n[Mode1]\n43=0,0,9,1\n");
    ASSERT_EQ(f.read(true), 0);
    const Reports reports = f.sent();
    ASSERT_EQ(reports.size(), 1u + 1 + 10 + 4 + 1);
    EXPECT_EQ(reports[0], "04 2F 00 03 2C 00 00 00");
    EXPECT_EQ(reports[1], kBegin);
    EXPECT_EQ(reports[2], kBegin);
    EXPECT_EQ(reports[11], kEnd);
    EXPECT_EQ(reports[12].substr(9, 2), "05");  // ReadParameters
    EXPECT_EQ(reports.back(), kEnd);
    EXPECT_EQ(keyboardColour(f, 0, 43), (RgbColour{0, 0, 9}));
    EXPECT_EQ(f.panel.userModes().modeNames[1], "Glow");
    EXPECT_EQ(f.panel.userModes().presentMode, 1);

    // Without mode names nothing of the user modes is sent.
    f.link.keyboard.trace().clear();
    ASSERT_EQ(f.read(false), 0);
    EXPECT_EQ(f.sent().size(), 7u);
}

TEST(UserModes, NoUserModeIsLoadedWhenTheKeyboardDoesNotListEffectTwenty) {
    PanelFixture f;
    auto memory = f.link.keyboard.memory();
    memory.deviceInfo[12 + 19] = 0;  // effect 20's slot
    f.link.keyboard.setMemory(memory);
    ASSERT_EQ(f.read(true), 0);
    EXPECT_EQ(f.sent().size(), 7u);
    EXPECT_FALSE(f.panel.userModesInUse());
}

TEST(UserModes, DefaultsResetTheModesFromTheTemplate) {
    PanelFixture f;
    writeText(f.templateFile(), "[MODENAME]\n0=Factory\n[Mode0]\n43=0,255,0,0\n");
    writeText(f.modeFile(0), "[MODENAME]\n0=Mine\n");
    chooseUserModeEffect(f);
    const PanelChange change = f.panel.restoreDefaultLighting(0);
    EXPECT_TRUE(change.filesWritten);
    f.send(change);
    EXPECT_EQ(f.panel.view().modeNames[0], "Factory");
    EXPECT_EQ(keyboardColour(f, 0, 43), (RgbColour{0, 255, 0}));
    EXPECT_EQ(readText(f.modeFile(0)), readText(f.templateFile()));
}

TEST(UserModes, AnUnreadableTemplateLeavesTheUsersModes) {
    PanelFixture f;
    writeText(f.modeFile(0), "[MODENAME]\n0=Mine\n");
    chooseUserModeEffect(f);
    const PanelChange change = f.panel.restoreDefaultLighting(0);  // no template at all
    EXPECT_FALSE(change.filesWritten);
    EXPECT_EQ(readText(f.modeFile(0)), "[MODENAME]\n0=Mine\n");
    EXPECT_EQ(f.panel.view().modeNames[0], "Mine");
}

}  // namespace
}  // namespace quillmar::testing
