// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the key-assignment dialog is opened for: the key's index (G keys 256 + n - 1), the layer
// (always 0 from the main window), the id of the clicked button, and whether only the macro page
// may be used (the macro entry 1007 and G9 1143).
#pragma once

namespace quillmar {

struct KeyAssignmentRequest {
    int keyIndex = 0;
    int layer = 0;
    int controlId = 0;
    bool macroOnly = false;

    bool operator==(const KeyAssignmentRequest&) const = default;
};

}  // namespace quillmar
