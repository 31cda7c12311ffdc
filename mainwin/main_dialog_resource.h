// The fixed parts of the main window that do not come from the skin: control ids, the D keys'
// places (they have no skin key) and the texts the window uses by name.
#pragma once

#include <array>
#include <string_view>

namespace quillmar {

inline constexpr int kMainDialogResource = 102;
inline constexpr int kMainIcon = 128;

// Window controls.
enum MainControlId : int {
    IDOK_CONTROL = 1,
    IDCANCEL_CONTROL = 2,
    kIdProfiles = 1005,
    kIdApply = 1006,
    kIdMacro = 1007,
    kIdTest = 1008,
    kIdDynamicMenu = 1009,
    kIdLink = 1121,
    kIdHelp = 1122,
    kIdMinimize = 1123,
    kIdClose = 1124,
    kIdLockCaps = 1125,
    kIdLockNum = 1126,
    kIdLockScroll = 1127,
    kIdLockAb = 1128,
    kIdFlip0 = 1129,
    kIdFlip1 = 1130,
    kIdFlip2 = 1131,
    kIdLeftArrow = 1132,
    kIdRightArrow = 1133,
    kIdVersion = 1134,
    kIdProfile1 = 1135,
    kIdProfile2 = 1136,
    kIdProfile3 = 1137,
    kIdDefault = 1138,
    kIdMenu = 1139,
    kIdSwitch = 1144,
    kIdReport1 = 1147,
    kIdReport2 = 1168,
    kIdReport3 = 1169,
    kIdReport4 = 1170,
    kIdBusy = 1177,
    kIdNoProfileNotice = 1201,
    kIdColourR = 1208,
    kIdColourG = 1209,
    kIdColourB = 1210,
    kIdWebSite = 1219,
    kIdFacebook = 1220,
    kIdTwitter = 1221,
};

// Lighting panel controls that the language and the "lighting off" state touch.
enum LightingControlId : int {
    kIdEffectList = 1146,
    kIdDirectionLabel = 1148,
    kIdReactionColourLabel = 1151,
    kIdBreathingColourLabel = 1154,
    kIdUserColourLabel = 1159,
    kIdUserBaseLabel = 1161,
    kIdToolLabel = 1163,
    kIdSpeedLabel = 1166,
    kIdLightingSwitch = 1167,
    kIdLightingLabel = 1171,
    kIdBrightnessLabel = 1172,
    kIdBreathingMultiLabel = 1173,
    kIdReactionMultiLabel = 1176,
    kIdUsbLabel = 1204,
    kIdRgbLabel = 1207,
};

// Commands that reach the window from the tray menu or from outside.
inline constexpr int kCommandSystemAbout = 0x10;
inline constexpr int kCommandImport = 32776;
inline constexpr int kCommandExport = 32777;

struct ResourceRect {
    int x;
    int y;
    int w;
    int h;
};

// D1 .. D6 sit above F1 .. F6; their places are fixed by the window, not by the skin.
inline constexpr std::array<ResourceRect, 6> kDKeyRects{{
    {196, 132, 48, 24},
    {248, 132, 48, 24},
    {300, 132, 48, 24},
    {352, 132, 48, 24},
    {404, 132, 48, 24},
    {456, 132, 48, 24},
}};

// Where the link and help go when the skin names no link target.
inline constexpr std::string_view kDefaultLinkTarget = "https://quillmar.example/";
inline constexpr std::string_view kFacebookPage = "https://www.facebook.com/";
inline constexpr std::string_view kTwitterPage = "https://twitter.com/";

// The text style of the main window's text buttons: size, face and the five colours.
inline constexpr std::string_view kButtonFace = "Arial Unicode MS";
inline constexpr std::string_view kVersionFace = "Verdana Unicode MS";
inline constexpr unsigned kColourNormal = 0xFFFFFF;
inline constexpr unsigned kColourHover = 0x0082FF;
inline constexpr unsigned kColourPressed = 0x049BFF;
inline constexpr unsigned kColourDisabled = 0x7F7F7F;
inline constexpr unsigned kColourChecked = 0xFF6400;

}  // namespace quillmar
