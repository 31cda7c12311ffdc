// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a click on a button of the keyboard map does, decided from the button's id and the two
// modes of the window: the lighting switch (per-key colouring, not for the G keys and the macro
// entry) over key-marking mode over assignment. Nothing here touches the settings image.
#pragma once

#include "desktop/key_assignment/key_assignment_request.h"

namespace quillmar {

struct KeyClickDecision {
    enum class Action { Nothing, PaintKey, ToggleMark, OpenAssignment } action = Action::Nothing;
    int matrixPosition = 0;        // PaintKey
    int markSlot = 0;              // ToggleMark: the record that holds the button's mark
    KeyAssignmentRequest request;  // ToggleMark and OpenAssignment

    bool operator==(const KeyClickDecision&) const = default;
};

// A click on a key button (the 105 keys, G1..G9, Fn, D1..D6) or on the Macros button 1007, which
// opens the macro editor without a key (kNoKeyIndex) in every mode: it edits the macro list only.
KeyClickDecision decideKeyClick(int controlId, bool lightingOn, bool keyMarkMode);

}  // namespace quillmar
