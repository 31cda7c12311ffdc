// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the key-assignment dialog is opened for: the key's index (G keys 256 + n - 1), the layer
// (always 0 from the main window), the id of the clicked button, and whether only the macro page
// may be used (the Macros button 1007 and G9 1143). The Macros button edits the macro list only:
// its key index is kNoKeyIndex.
#pragma once

namespace quillmar {

// The key index of the macro editor opened from the Macros button: no key is edited.
inline constexpr int kNoKeyIndex = -1;

struct KeyAssignmentRequest {
    int keyIndex = 0;
    int layer = 0;
    int controlId = 0;
    bool macroOnly = false;

    bool operator==(const KeyAssignmentRequest&) const = default;
};

}  // namespace quillmar
