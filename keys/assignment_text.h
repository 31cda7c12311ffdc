// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one-line text that a key button shows for its key's record, and whether the button is
// drawn as assigned.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "keys/key_function_record.h"

namespace quillmar {

class LanguageTexts;

struct AssignmentText {
    std::string text;
    bool assigned = false;

    bool operator==(const AssignmentText&) const = default;
};

// The name of the macro with an identifier; empty when no macro has it.
using MacroNameLookup = std::function<std::string(std::int32_t identifier)>;

// The key label, then for any type but Default the "KEY_PROMPT_SET" text and
//   SingleKey:   "KEY_PROMPT_SINGLE", the key's name, ")"
//   Macro:       "KEY_PROMPT_MACRO", the macro's name, ")"
//   Media:       "KEY_PROMPT_MEDIA", the name of the media key's code, ")"
//   FunctionKey: "KEY_PROMPT_FUNCTION", the "FUNC_KEY_DESC<n+1>" text, ")"
// Positions outside the media and function key lists give an empty name.
AssignmentText describeAssignment(std::string_view keyLabel, const KeyFunctionRecord& record,
                                  const MacroNameLookup& macroNameOf, const LanguageTexts& texts);
AssignmentText describeAssignment(std::string_view keyLabel, const KeyFunctionRecord& record,
                                  const MacroNameLookup& macroNameOf);

// The label of G key n: "G%d".
std::string gKeyLabel(int n);

}  // namespace quillmar
