// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard's profile numbers: 0..2 are the three on-board profiles that can be edited; 3 is
// its profile without settings of its own ("no editable profile"), and -1 stands for unknown.
#pragma once

namespace quillmar {

constexpr bool isEditableProfile(int profile) {
    return profile >= 0 && profile <= 2;
}

}  // namespace quillmar
