// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "macros/macro_list.h"

#include <algorithm>
#include <array>

namespace quillmar {

// This is a linear search. With duplicate identifiers the first in list order wins, and int32
// values outside 0..65535 never match the u16 field.
const MacroBlock* findMacro(const MacroList& list, std::int32_t identifier) {
    const auto found = std::find_if(list.begin(), list.end(), [&](const MacroBlock& block) {
        return block.identifier == identifier;
    });
    return found == list.end() ? nullptr : &*found;
}

int macroPosition(const MacroList& list, std::int32_t identifier) {
    const MacroBlock* block = findMacro(list, identifier);
    // The pointer difference is the index. The front macro and a missing identifier both give 0;
    // findMacro tells the two apart.
    return block == nullptr ? 0 : static_cast<int>(block - list.data());
}

std::string macroName(const MacroList& list, std::int32_t identifier) {
    const MacroBlock* block = findMacro(list, identifier);
    // The name is cut at its first 0 and at 249 characters before it becomes UTF-8.
    return block == nullptr ? std::string{} : macroNameText(storedMacroName(block->name));
}

std::vector<std::uint16_t> macroIdentifiers(const MacroList& list) {
    std::vector<std::uint16_t> identifiers;
    identifiers.reserve(list.size());
    for (const MacroBlock& block : list) {
        identifiers.push_back(block.identifier);
    }
    return identifiers;
}

std::optional<std::uint16_t> lowestFreeMacroIdentifier(const MacroList& list) {
    // Slots 0..100. Identifiers above 100 are skipped, and identifier 0 only marks slot 0, which
    // the search never reads.
    std::array<bool, kMaxMacroIdentifier + 1> used{};
    for (const MacroBlock& block : list) {
        if (block.identifier <= kMaxMacroIdentifier) {
            used[block.identifier] = true;
        }
    }
    // The search starts at 1; for example, identifiers {1, 2, 4} give 3.
    for (std::uint16_t id = 1; id <= kMaxMacroIdentifier; ++id) {
        if (!used[id]) {
            return id;
        }
    }
    return std::nullopt;
}

}  // namespace quillmar
