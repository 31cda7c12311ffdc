// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The generated default skin: every key the windows read is in its skin file, every picture the
// windows name exists and decodes, and the colour template has every key position.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "config/ini_file.h"
#include "desktop/main_window/key_map.h"
#include "qt/kit/skin_rect.h"
#include "qt/kit/skin_sheet.h"
#include "tests/qt/support/ui_test_support.h"

namespace quillmar {
namespace {

using testing::buildDataFolder;

// Every skin file and picture is resolved under the Skins folder of buildDataFolder().
std::filesystem::path skins() {
    return buildDataFolder() / "Skins";
}

// Each key must be present in the section and parse to a rect wider and taller than 1 pixel that
// is not placed at x = 1, y = 1. Because ASSERT in a void helper returns only from the helper, a
// missing key ends the check of that key list, while the test goes on and later calls still run.
void expectKeys(const std::string& file, const std::vector<std::string>& keys,
                const char* section = "BUTTONINFO") {
    const CIniFile ini(skins() / file);
    for (const std::string& key : keys) {
        const auto value = ini.Find(section, key);
        ASSERT_TRUE(value.has_value()) << file << " " << key;
        // Each failure message names the file and the key, so one run lists every bad entry.
        const SkinRect r = parseSkinRect(*value);
        EXPECT_GT(r.w, 1) << file << " " << key;
        EXPECT_GT(r.h, 1) << file << " " << key;
        EXPECT_FALSE(r.x == 1 && r.y == 1) << file << " " << key;
    }
}

// These are the keys the main window reads for its own controls, looked up in the default
// BUTTONINFO section.
TEST(DefaultSkin, MainHasEveryWindowControlKey) {
    expectKeys(
        "Main.ini",
        {"PELMAR_LINK",    "PELMAR_VER",   "FUNC_PROFILES", "FUNC_MACRO",       "CONTROL_OK",
         "CONTROL_CANCEL", "CONTROL_HELP", "CONTROL_CLOSE", "CONTROL_MINIMIZE", "CONTROL_MENU",
         "CONTROL2_APPLY", "LOCK_CAPS",    "LOCK_NUM",      "LOCK_SCROLL",      "LOCK_AB",
         "FLIP_0",         "FLIP_1",       "FLIP_2",        "FUNC_PROFILE1",    "FUNC_PROFILE2",
         "FUNC_PROFILE3",  "FUNC_DEFAULT", "FUNC_SWITCH",   "COLOR_R",          "COLOR_G",
         "COLOR_B",        "FUNC_REPORT1", "FUNC_REPORT2",  "FUNC_REPORT3",     "FUNC_REPORT4",
         "KEY_FN",         "LEFT_ARROW",   "RIGHT_ARROW"});
}

// The list is built from the same table the main window uses, so a key added to mainKeyTable with
// no skin entry fails here. gKeySkinKey(1) to gKeySkinKey(9) add nine more keys.
TEST(DefaultSkin, MainHasEveryKeyOfTheKeyboardMap) {
    std::vector<std::string> keys;
    for (const KeyButtonEntry& entry : mainKeyTable()) {
        keys.push_back(keySkinKey(entry.code));
    }
    for (int n = 1; n <= 9; ++n) {
        keys.push_back(gKeySkinKey(n));
    }
    expectKeys("Main.ini", keys);
    // The four small arrow keys are looked up in BUTTONINFO2 rather than the default section.
    expectKeys("Main.ini",
               {"UP_ARROW_LEFT1", "DOWN_ARROW_LEFT1", "UP_ARROW_RIGHT1", "DOWN_ARROW_RIGHT1"},
               "BUTTONINFO2");
}

TEST(DefaultSkin, MainHasEveryLightingPanelKey) {
    std::vector<std::string> keys = {
        "CONTROL_DengStatic",    "CONTROL_DengStaPic",    "CONTROL_XGcombox",
        "CONTROL_LightStatic",   "CONTROL_LightSlider",   "CONTROL_SpeedStatic",
        "CONTROL_SpeedSlider",   "CONTROL_BLFXStatic",    "CONTROL_BLFXStatic2",
        "CONTROL_BLFXStatic3",   "CONTROL_BLFXLStaPic",   "CONTROL_BLFXLStaPic2",
        "CONTROL_BLFXLStaPic3",  "CONTROL_BLFXRStaPic",   "CONTROL_BLFXRStaPic2",
        "CONTROL_BLFXRStaPic3",  "CONTROL_FYYSStatic",    "CONTROL_FYYSButton",
        "CONTROL_FYSJSStaPic",   "CONTROL_FYSJSStatic",   "CONTROL_HXysStatic",
        "CONTROL_HXysButton",    "CONTROL_HXsjsStaPic",   "CONTROL_HXsjsStatic",
        "CONTROL_HONGPIC",       "CONTROL_HUANGPIC",      "CONTROL_LVPIC",
        "CONTROL_LANPIC",        "CONTROL_USERysStatic",  "CONTROL_USERysButton",
        "CONTROL_USERjsStatic",  "CONTROL_USERjsButton",  "CONTROL_USERgjStatic",
        "CONTROL_USERgjStaPic1", "CONTROL_USERgjStaPic2", "CONTROL_umCombo",
        "CONTROL_Working",       "CONTROL_JDTStatic",     "CONTROL_UsbStatic",
        "CONTROL_Network",       "CONTROL_Facebook",      "CONTROL_twitter",
        "CONTROL_JTysStatic",    "CONTROL_JTysButton",    "CONTROL_FYCFStatic",
        "CONTROL_FYdjcfStatic",  "CONTROL_FYggcfStatc",   "CONTROL_FYdjcfStaPic",
        "CONTROL_FYggcfStaPic",  "CONTROL_TSysStatic",    "CONTROL_TSysButton",
        "CONTROL_TSsjsStatic",   "CONTROL_TSsjsStaPic",   "CONTROL_CDysStatic",
        "CONTROL_CDysButton",    "CONTROL_CDsjsStatic",   "CONTROL_CDsjsStaPic",
        "CONTROL_RGBStatic"};
    // Adds CONTROL_Color1 to CONTROL_Color8, eight keys in all.
    for (int i = 1; i <= 8; ++i) {
        keys.push_back("CONTROL_Color" + std::to_string(i));
    }
    expectKeys("Main.ini", keys);
    // The SCREEN section's Link value must hold text.
    EXPECT_FALSE(CIniFile(skins() / "Main.ini").GetString("SCREEN", "Link").empty());
}

// Each dialog skin file is checked against the keys its dialog reads, all in BUTTONINFO.
TEST(DefaultSkin, DialogSkinsHaveTheirKeys) {
    expectKeys(
        "Composite.ini",
        {"CONTROL_MASK", "CONTROL_OSK", "CONTROL_TITLE", "CONTROL_CLEAR", "CONTROL_KEY",
         "CONTROL_MACRO", "CONTROL_MEDIA", "CONTROL_FUNCTION", "CONTROL_OK", "CONTROL_CANCEL",
         "FUNC_KEY_INPUT", "FUNC_KEY_RADIO_KB", "FUNC_KEY_RADIO_KB_STATIC", "FUNC_KEY_RADIO_MOU",
         "FUNC_KEY_RADIO_MOU_STATIC", "FUNC_KEY_COMBO_MOU", "FUNC_MEDIA_SELECT",
         "FUNC_FUNCTION_SELECT", "FUNC_MACRO_LIST", "FUNC_MACRO_LIST2", "FUNC_MACRO_ADD",
         "FUNC_MACRO_DELETE", "FUNC_MACRO_DELETE2", "FUNC_MACRO_CLEAR", "FUNC_MACRO_UP_TOP",
         "FUNC_MACRO_UP", "FUNC_MACRO_DOWN", "FUNC_MACRO_DOWN_BOTTOM", "FUNC_MACRO_RECORD",
         "FUNC_MACRO_RECORD_DELAY", "FUNC_MACRO_RECORD_DELAY2", "FUNC_MACRO_CYCLES",
         "FUNC_MACRO_CYCLES_PROMPT", "KEY_SETTING", "MARCO_NAME_SETTING", "MEDIA_SETTING_TISHI",
         "FUNCTION_KEY_SETTING_TISHI", "TISHI_SINGLE_STATIC",
         // this program's additions: Apply, the key list, the note
         "CONTROL2_APPLY", "FUNC_KEY_LIST", "FUNC_KEY_LIST_STATIC", "TISHI_CAPTURE_NOTE"});
    expectKeys("Profile.ini", {"CONTROL_OK", "CONTROL_CANCEL", "CONTROL2_APPLY", "FUNC_ADD",
                               "FUNC_LOAD", "FUNC_DELETE", "PROGRAM_LIST", "CONTROL_TITLE"});
    expectKeys("UpdateDlg.ini",
               {"CONTROL_UPStatic", "CONTROL_UPCombox", "CONTROL_CUPButton", "CONTROL_UPButton",
                "CONTROL_OPENButton", "CONTROL_BACKUPButton", "CONTROL_TITLE"});
}

// Gathers every picture name and checks that each one decodes. The list is built from the names
// below, then 0.bmp to 49.bmp (50 files), jdt1.bmp to jdt10.bmp, Color1.bmp to Color8.bmp, and the
// Main and Mask pictures named in each skin file.
TEST(DefaultSkin, EveryNamedPictureDecodes) {
    std::vector<std::string> pictures = {"main_normal.jpg",
                                         "main_over.jpg",
                                         "main_down.jpg",
                                         "main_disable.jpg",
                                         "Arrow.jpg",
                                         "main_color0.jpg",
                                         "main_color1.jpg",
                                         "dengup.bmp",
                                         "dengdown.bmp",
                                         "leftup.bmp",
                                         "leftdown.bmp",
                                         "rightup.bmp",
                                         "rightdown.bmp",
                                         "upup.bmp",
                                         "updown.bmp",
                                         "downup.bmp",
                                         "downdown.bmp",
                                         "kuosan.bmp",
                                         "kuosandown.bmp",
                                         "julong.bmp",
                                         "julongdown.bmp",
                                         "hong.bmp",
                                         "hongok.bmp",
                                         "huang.bmp",
                                         "huangok.bmp",
                                         "lv.bmp",
                                         "lvok.bmp",
                                         "lan.bmp",
                                         "lanok.bmp",
                                         "sjsup.bmp",
                                         "sjsdown.bmp",
                                         "user1up.bmp",
                                         "user1down.bmp",
                                         "user2up.bmp",
                                         "user2down.bmp",
                                         "logo_mask.bmp",
                                         "key_normal.jpg",
                                         "key_over.jpg",
                                         "key_down.jpg",
                                         "macro_normal.jpg",
                                         "macro_over.jpg",
                                         "macro_down.jpg",
                                         "macro_disable.jpg",
                                         "media_normal.jpg",
                                         "media_over.jpg",
                                         "media_down.jpg",
                                         "function_normal.jpg",
                                         "function_over.jpg",
                                         "function_down.jpg",
                                         "macro2_normal.jpg",
                                         "macro2_over.jpg",
                                         "macro2_down.jpg",
                                         "macro2_disable.jpg",
                                         "Profile_normal.jpg",
                                         "Profile_over.jpg",
                                         "Profile_down.jpg",
                                         "update_normal.jpg",
                                         "update_over.jpg"};
    for (int i = 0; i <= 49; ++i) {
        pictures.push_back(std::to_string(i) + ".bmp");
    }
    for (int i = 1; i <= 10; ++i) {
        pictures.push_back("jdt" + std::to_string(i) + ".bmp");
    }
    for (int i = 1; i <= 8; ++i) {
        pictures.push_back("Color" + std::to_string(i) + ".bmp");
    }
    // Main and Mask are read from each file's SCREEN section, so a renamed background is followed
    // without editing this list.
    for (const char* skin : {"Main.ini", "Composite.ini", "Profile.ini", "UpdateDlg.ini"}) {
        const CIniFile ini(skins() / skin);
        pictures.push_back(ini.GetString("SCREEN", "Main"));
        pictures.push_back(ini.GetString("SCREEN", "Mask"));
    }
    for (const std::string& picture : pictures) {
        // loadPictureFile gives a null image when a file is missing or cannot be decoded. EXPECT
        // keeps the loop going, so every bad name is reported.
        EXPECT_FALSE(loadPictureFile(skins() / picture).isNull()) << picture;
    }
    // The window icons and the help page live beside Skins in the data folder, not inside it.
    for (const char* icon : {"128.png", "141.png", "142.png"}) {
        EXPECT_FALSE(loadPictureFile(buildDataFolder() / "Icons" / icon).isNull()) << icon;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(buildDataFolder() / "Help" / "index.html"));
}

TEST(DefaultSkin, SheetsLineUpWithTheBackground) {
    // A button at skin position (x, y) shows the sheet from (x - 1, y - 1): the normal sheet is
    // the background moved one pixel, so a normal button is seamless.
    const QImage back = loadPictureFile(skins() / "main_back.jpg");
    const QImage normal = loadPictureFile(skins() / "main_normal.jpg");
    const SkinRect q = readSkinRect(skins() / "Main.ini", "BUTTONINFO", "KEY_010");
    // Compares each pixel of the Q key's rect in the background with the normal sheet shifted by
    // one pixel. A pixel counts as differing when its summed RGB difference exceeds 40, and fewer
    // than 2% of pixels may differ, which allows for compression error in the .jpg files. For
    // example, a 40×30 key allows at most 23 differing pixels.
    int differing = 0;
    for (int dy = 0; dy < q.h; ++dy) {
        for (int dx = 0; dx < q.w; ++dx) {
            const QColor a = back.pixelColor(q.x + dx, q.y + dy);
            const QColor b = normal.pixelColor(q.x - 1 + dx, q.y - 1 + dy);
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                    std::abs(a.blue() - b.blue()) >
                40) {
                ++differing;
            }
        }
    }
    EXPECT_LT(differing, q.w * q.h / 50);
}

TEST(DefaultSkin, StatesAreClearlyDistinct) {
    // The middle of the Q key's face differs between every pair of looks.
    const SkinRect q = readSkinRect(skins() / "Main.ini", "BUTTONINFO", "KEY_010");
    // The probe sits 4 pixels in from the left edge of the key's block in the sheet and half way
    // down, in the same sheet coordinates as SheetsLineUpWithTheBackground.
    const QPoint probe(q.x - 1 + 4, q.y - 1 + q.h / 2);
    std::vector<QColor> colours;
    for (const char* sheet : {"main_normal.jpg", "main_over.jpg", "main_down.jpg",
                              "main_disable.jpg", "main_color1.jpg"}) {
        colours.push_back(loadPictureFile(skins() / sheet).pixelColor(probe));
    }
    // Five sheets give ten pairs. Each pair must differ by a summed RGB distance above 15 at the
    // probe, and the failure message names the two indices.
    for (std::size_t i = 0; i < colours.size(); ++i) {
        for (std::size_t j = i + 1; j < colours.size(); ++j) {
            const int distance = std::abs(colours[i].red() - colours[j].red()) +
                                 std::abs(colours[i].green() - colours[j].green()) +
                                 std::abs(colours[i].blue() - colours[j].blue());
            EXPECT_GT(distance, 15) << i << " " << j;
        }
    }
}

// The template must have mode 0 preset, a name for each of modes 0 to 9, and in each ModeN section
// positions 0 to 125 (126 entries), plus the jcolor and color keys.
TEST(DefaultSkin, ColourTemplateHasTenModesWithEveryKeyPosition) {
    const CIniFile ini(skins() / "UserDengColor_3.userd");
    EXPECT_EQ(ini.GetString("PRESENTMODE", "mode"), "0");
    for (int mode = 0; mode < 10; ++mode) {
        EXPECT_FALSE(ini.GetString("MODENAME", std::to_string(mode)).empty());
        const std::string section = "Mode" + std::to_string(mode);
        for (int position = 0; position < 126; ++position) {
            const std::string value = ini.GetString(section, std::to_string(position));
            int r = -1, g = -1, b = -1, linked = -1;
            // sscanf returns how many fields it converted. An entry such as "255,0,0,1" gives 4,
            // while "255,0,0" gives 3, and the ASSERT then stops the whole test at that first bad
            // entry.
            ASSERT_EQ(std::sscanf(value.c_str(), "%d,%d,%d,%d", &r, &g, &b, &linked), 4)
                << section << " " << position;
            // Each colour component must lie in 0 to 255, and the fourth field must be 0 or 1.
            EXPECT_TRUE(r >= 0 && r <= 255 && g >= 0 && g <= 255 && b >= 0 && b <= 255);
            EXPECT_TRUE(linked == 0 || linked == 1);
        }
        EXPECT_FALSE(ini.GetString(section, "jcolor").empty());
        EXPECT_FALSE(ini.GetString(section, "color").empty());
    }
}

}  // namespace
}  // namespace quillmar
