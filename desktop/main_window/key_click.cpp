// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/main_window/key_click.h"

#include "desktop/main_window/key_map.h"
#include "keys/key_code.h"

namespace quillmar {

KeyClickDecision decideKeyClick(int controlId, bool lightingOn, bool keyMarkMode) {
    using Action = KeyClickDecision::Action;
    KeyClickDecision decision;
    if (controlId == kIdMacro) {
        decision.action = Action::OpenAssignment;
        decision.request = {kNoKeyIndex, 0, kIdMacro, true};
        return decision;
    }
    const int gKey = gKeyNumberOf(controlId);
    const KeyButtonEntry* entry = findMainKey(controlId);
    const bool fn = controlId == kFnKeyId;
    const bool dKey = isDKey(controlId);

    // 1. Per-key colouring takes the 105 keys, Fn and the D keys while the lighting is on.
    if (lightingOn && (entry != nullptr || fn || dKey)) {
        decision.action = Action::PaintKey;
        decision.matrixPosition = entry != nullptr ? entry->matrixPosition
                                  : fn             ? kFnMatrixPosition
                                                   : 0;
        return decision;
    }
    // 2. Fn and the D keys do nothing else; ids in neither key table do nothing at all.
    if (gKey == 0 && entry == nullptr) {
        return decision;
    }
    // 3-5. The key and what the dialog would get.
    decision.request.controlId = controlId;
    decision.request.layer = 0;
    decision.request.macroOnly = controlId == kG9KeyId;
    decision.request.keyIndex = gKey != 0 ? kFirstGKeyIndex + gKey - 1 : keyIndexOf(entry->code);
    // 6. Key-marking mode: the mark of the G key's slot 0..8 or of the key's table position.
    if (keyMarkMode) {
        decision.action = Action::ToggleMark;
        decision.markSlot = gKey != 0 ? gKey - 1 : entry->pos;
        return decision;
    }
    // 7. The key-assignment dialog.
    decision.action = Action::OpenAssignment;
    return decision;
}

}  // namespace quillmar
