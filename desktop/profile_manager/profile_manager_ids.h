// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The profile manager (dialog 131): its controls. Tests find them by these ids.
#pragma once

namespace quillmar {

inline constexpr int kProfileDialogResource = 131;

enum ProfileDialogControlId : int {
    kIdProfileList = 1007,
    kIdProfileLoad = 1008,
    kIdProfileAdd = 1010,
    kIdProfileDelete = 1011,
    kIdProfileApply = 1012,
    kIdProfileTest = 1013,  // hidden and disabled: a leftover of the dialog's layout
    kIdProfileTitle = 1300,
};

}  // namespace quillmar
