// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The macro list: the settings image's macro blocks in list order (at most 100). The keyboard
// sees a macro by its position in the list, key records by its identifier.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "macros/macro_block.h"

namespace quillmar {

using MacroList = std::vector<MacroBlock>;

// The first macro with the identifier; nothing when none has it.
const MacroBlock* findMacro(const MacroList& list, std::int32_t identifier);

// The position of the macro with the identifier; 0 when none has it.
int macroPosition(const MacroList& list, std::int32_t identifier);

// The name (UTF-8) of the macro with the identifier; empty when none has it.
std::string macroName(const MacroList& list, std::int32_t identifier);

// The identifiers in list order, as the key table builder looks them up.
std::vector<std::uint16_t> macroIdentifiers(const MacroList& list);

// The lowest identifier in 1..100 that no macro of the list uses; nothing when all are taken.
std::optional<std::uint16_t> lowestFreeMacroIdentifier(const MacroList& list);

}  // namespace quillmar
