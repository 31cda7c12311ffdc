// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The short second line a key button of the keyboard map shows on its keycap, so what a key does
// can be read at a glance: "→ Left Ctrl" for another key or a mouse action, "M: Greeting" for a
// macro, "♪ Play/Pause" for a media action, a short name for a keyboard function ("Backlight"),
// and a word for the other kinds ("Off" for a disabled key). Empty for a key that keeps its own
// function. The tooltip keeps the full description (keys/assignment_text.h).
#pragma once

#include <string>

#include "keys/assignment_text.h"
#include "keys/key_function_record.h"

namespace quillmar {

class LanguageTexts;

std::string keycapCaption(const KeyFunctionRecord& record, const MacroNameLookup& macroNameOf,
                          const LanguageTexts& texts);
std::string keycapCaption(const KeyFunctionRecord& record, const MacroNameLookup& macroNameOf);

}  // namespace quillmar
