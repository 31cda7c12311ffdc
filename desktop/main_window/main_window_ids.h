// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The ids of the main window: its controls, the commands of its buttons and menus and its timers.
// Tests find controls by these ids; the skin generator places them. The lighting panel's controls
// are in desktop/lighting_panel/lighting_panel_ids.h, the tray's commands in qt/kit/ui_ids.h and
// the commands another program may send in config/instance_ids.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "desktop/lighting_panel/lighting_panel_ids.h"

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
    kIdNoProfileNotice = lighting_id::kNoProfileNotice,
    kIdWebSite = 1219,
    kIdFacebook = 1220,
    kIdTwitter = 1221,
    // The line that says what an Apply, backup, restore or profile switch did.
    kIdStatusNote = 1230,
};

// Commands of the system menu and of Button Menu 1139.
inline constexpr int kCommandSystemAbout = 0x10;
inline constexpr int kCommandImport = 32776;
inline constexpr int kCommandExport = 32777;
// The language entries of Button Menu 1139: English and Chinese.
inline constexpr int kCommandLanguageEnglish = 32790;
inline constexpr int kCommandLanguageChinese = 32791;
// Undo and Redo of the unapplied edits (Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y).
inline constexpr int kCommandUndo = 32792;
inline constexpr int kCommandRedo = 32793;
// The "Application profiles" dialog of Button Menu 1139.
inline constexpr int kCommandApplicationProfiles = 32794;

// Timers of the window itself.
enum MainWindowOwnTimer : int {
    kTimerBusy = 1050,        // busy animation, 50 ms while the keyboard worker runs a job
    kTimerPreview = 1052,     // lighting preview
    kTimerStatusNote = 1055,  // the status note's time on screen (one shot)
};
inline constexpr int kBusyTimerPeriodMs = 50;
inline constexpr int kPreviewTimerPeriodMs = 50;

// Where the link and help go when the skin names no link target.
inline constexpr std::string_view kDefaultLinkTarget = "https://quillmar.example/";
inline constexpr std::string_view kFacebookPage = "https://www.facebook.com/";
inline constexpr std::string_view kTwitterPage = "https://twitter.com/";

}  // namespace quillmar
