// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the key-assignment dialog works on: a copy of the key's record, the macro list and the
// active profile, taken from the settings image when the dialog opens. The dialog never touches
// the image: it hands back a KeyAssignmentCommit, which the main window's controller installs
// under the image lock (installKeyAssignment) and marks unapplied, and the dialog goes on with
// the snapshot taken after it.
#pragma once

#include <cstdint>
#include <set>

#include "keys/key_function_record.h"
#include "macros/macro_list.h"
#include "store/settings_image.h"

namespace quillmar {

struct KeyAssignmentSnapshot {
    // The keyboard's active profile: 0..2, -1 unknown, 3 or more none editable.
    int profile = -1;
    // The key's record in the active profile's block (Default without one).
    KeyFunctionRecord record;
    MacroList macros;
    // The identifiers of the macros some key record plays, in any block: deleting one of these
    // asks first ("MACRO_DELETE_CONFIRM_OF_KEYS").
    std::set<std::uint16_t> macrosOnKeys;

    bool keysUse(std::uint16_t identifier) const { return macrosOnKeys.count(identifier) != 0; }
};

// The snapshot of a key of the image (hold the image lock while calling).
KeyAssignmentSnapshot keyAssignmentSnapshot(const ImageContent& content, int profile, int keyIndex);

}  // namespace quillmar
