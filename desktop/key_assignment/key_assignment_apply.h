// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Apply of the key-assignment dialog as data: the record for the key, the macro list to install
// and the side-text decision, built and checked first (KeyAssignmentCommit), then installed into
// the settings image in one step under the image lock (installKeyAssignment): the key records are
// reconciled with the new list, the list replaces the image's, the key's record is stored. Nothing
// in the install can fail half way, so a key never plays a macro of a list that was not
// installed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "desktop/key_assignment/key_assignment_request.h"
#include "keys/key_function_record.h"
#include "keys/side_text.h"
#include "macros/macro_list.h"

namespace quillmar {

struct KeyAssignmentCommit {
    // Empty when the commit can be installed; otherwise the language key of the reason shown to
    // the user ("COMPOSITE_NO_PROFILE": no profile is known; "MACRO_ERR_MAX": too many macros;
    // "UNKNOWN_KEY": a key index without a record) and nothing is installed.
    std::string_view refusalKey;
    std::size_t block = 0;      // the active profile's record block, 0..2
    int keyIndex = 0;           // kNoKeyIndex: the macro list only, no key record
    KeyFunctionRecord record;   // type, extra and value are stored
    bool keepSideText = false;  // the key's program path or text block stays
    MacroList macros;           // the dialog's list, new flags still set for the reconciling

    bool ok() const { return refusalKey.empty(); }
    bool storesRecord() const { return keyIndex != kNoKeyIndex; }
    std::size_t recordIndex() const {
        return block * kKeyFunctionRecordsPerBlock + static_cast<std::size_t>(keyIndex);
    }
};

// The parts of the settings image that Apply changes; the caller holds the image lock:
//   std::lock_guard lock(settings.mutex());
//   ImageContent& c = settings.content();
//   installKeyAssignment(std::move(commit),
//                        {std::span(c.image).subspan(kRecordsOffset), c.macros, c.sideTexts});
struct KeyAssignmentImage {
    std::span<std::uint8_t> recordBytes;  // the 2048 records, 16 bytes each
    MacroList& macros;
    std::span<SideText> sideTexts;  // one per record
};

// The message of a refused commit in the current language, its placeholder filled in (100 for
// "MACRO_ERR_MAX", the key index for "UNKNOWN_KEY"); empty for a commit that can be installed.
std::string refusalText(const KeyAssignmentCommit& commit);

// Whether the list can be installed: at most 100 macros of at most 4000 actions each.
bool macroListInstallable(const MacroList& list);

// 1. reconcileMacroKeys over every record with the commit's list (clears its new flags);
// 2. the list replaces the image's list;
// 3. the type, extra and value of the key's record are stored (bytes 8..15 stay);
// 4. the record's side text is dropped unless the commit keeps it.
// Steps 3 and 4 are left out for a commit without a key (kNoKeyIndex).
// False, with nothing changed, for a refused commit or a record outside the image.
bool installKeyAssignment(KeyAssignmentCommit commit, const KeyAssignmentImage& image);

// Whether any record (of all four blocks) is a Macro record with this identifier: the question
// before a macro is deleted.
bool anyKeyUsesMacro(std::span<const std::uint8_t> recordBytes, std::uint16_t identifier);

}  // namespace quillmar
