// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The ids of the profile manager (dialog 131) and the firmware update dialog (dialog 149): their
// controls and the skin keys that place them. Tests find the controls by these ids.
#pragma once

#include <string_view>

namespace quillmar {

inline constexpr int kProfileDialogResource = 131;
inline constexpr int kUpdateDialogResource = 149;

// Both dialogs: OK and Cancel carry the standard ids.
inline constexpr int kIdDialogOk = 1;
inline constexpr int kIdDialogCancel = 2;

// Profile manager.
enum ProfileDialogControlId : int {
    kIdProfileList = 1007,
    kIdProfileLoad = 1008,
    kIdProfileAdd = 1010,
    kIdProfileDelete = 1011,
    kIdProfileApply = 1012,
    kIdProfileTest = 1013,  // hidden and disabled: a leftover of the dialog's layout
    kIdProfileTitle = 1300,
};

// Firmware update dialog.
enum UpdateDialogControlId : int {
    kIdUpdateStart = 1147,
    kIdUpdateCombo = 1178,  // placed, always hidden
    kIdUpdatePath = 1179,
    kIdUpdateCancel = 1180,
    kIdUpdateOpen = 1181,
    kIdUpdateBackup = 1182,
    kIdUpdateTitle = 1301,
};

// The caption of each dialog, drawn in the current language (the skin pictures carry no text).
inline constexpr std::string_view kSkinTitleKey = "CONTROL_TITLE";

}  // namespace quillmar
