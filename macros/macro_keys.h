// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where macros meet key records: keeping Macro records consistent with an edited macro list, and
// the key table builder and the key button text with a macro list at hand.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "keys/assignment_text.h"
#include "keys/key_function_record.h"
#include "keys/key_table_codec.h"
#include "macros/macro_list.h"

namespace quillmar {

// Before the edited list replaces the image's list. For every Macro record: a non-zero value
// that no macro of the edited list has, or whose macro carries the new flag, makes the record
// Default (a new macro may reuse the identifier of one deleted in the same dialog, and keys that
// played the deleted one must not silently play the new one); a zero value becomes the
// identifier of the first macro when the list is not empty. Then every new flag of the edited
// list is cleared.
void reconcileMacroKeys(std::span<KeyFunctionRecord> records, MacroList& editedList);

// The same over records kept as bytes (16 bytes each, e.g. the 2048 records of a settings image
// from its offset 64); a trailing part shorter than a record is left alone.
void reconcileMacroKeys(std::span<std::uint8_t> recordBytes, MacroList& editedList);

// buildKeyTable with the macro positions of a list.
KeyTable buildKeyTable(const KeyFunctionBlock& records, const MacroList& macros,
                       std::span<const std::uint8_t> defaultKeyTable, int keyPositions);

// describeAssignment with the macro names of a list.
AssignmentText describeAssignment(std::string_view keyLabel, const KeyFunctionRecord& record,
                                  const MacroList& macros, const LanguageTexts& texts);
AssignmentText describeAssignment(std::string_view keyLabel, const KeyFunctionRecord& record,
                                  const MacroList& macros);

}  // namespace quillmar
