// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The firmware update dialog (dialog 149): its controls. Tests find them by these ids.
#pragma once

namespace quillmar {

inline constexpr int kUpdateDialogResource = 149;

enum UpdateDialogControlId : int {
    kIdUpdateStart = 1147,
    kIdUpdateCombo = 1178,  // placed, always hidden
    kIdUpdatePath = 1179,
    kIdUpdateCancel = 1180,
    kIdUpdateOpen = 1181,
    kIdUpdateBackup = 1182,
    kIdUpdateTitle = 1301,
};

}  // namespace quillmar
