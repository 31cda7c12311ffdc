// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Names and identifiers of new macros. A new name is the "MACRO_NEW_PREFIX" text followed by a
// counter in decimal ("%s%d"). The counter restarts at 1 when the list is empty and goes up by
// one for every name produced; a name that begins the name of a macro of the list (compared
// without regard to case, as a combo-box search does) is passed over for the next value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "macros/macro_list.h"

namespace quillmar {

class LanguageTexts;

inline constexpr std::string_view kMacroNewPrefixKey = "MACRO_NEW_PREFIX";

struct MacroNameCounter {
    std::int64_t next = 1;  // the value the next produced name gets
};

// Whether the name of some macro of the list begins with `name`, case aside.
bool macroNameTaken(const MacroList& list, std::u16string_view name);

// The next generated name that no macro's name begins with.
std::u16string nextMacroName(const MacroList& list, MacroNameCounter& counter,
                             std::u16string_view prefix);

// A new macro for the list: the next generated name, cycles 1, new flag 1, the lowest identifier
// in 1..100 that the list does not use, no actions. Nothing (and the counter unchanged) when all
// 100 identifiers are taken. The caller appends it.
std::optional<MacroBlock> newMacroBlock(const MacroList& list, MacroNameCounter& counter,
                                        std::u16string_view prefix);
std::optional<MacroBlock> newMacroBlock(const MacroList& list, MacroNameCounter& counter,
                                        const LanguageTexts& texts);
std::optional<MacroBlock> newMacroBlock(const MacroList& list, MacroNameCounter& counter);

// "%s%d" of the prefix and a number.
std::u16string numberedMacroName(std::u16string_view prefix, std::int64_t number);

}  // namespace quillmar
