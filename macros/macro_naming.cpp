// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "macros/macro_naming.h"

#include <algorithm>

#include "config/language.h"

namespace quillmar {

namespace {

char16_t foldCase(char16_t c) {
    // Only ASCII a-z is folded; every other character must match exactly.
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool beginsWith(std::u16string_view text, std::u16string_view start) {
    // This is a prefix test under that folding; an empty start matches any text.
    return text.size() >= start.size() &&
           std::equal(start.begin(), start.end(), text.begin(),
                      [](char16_t a, char16_t b) { return foldCase(a) == foldCase(b); });
}

}  // namespace

std::u16string numberedMacroName(std::u16string_view prefix, std::int64_t number) {
    std::u16string name(prefix);
    // std::to_string gives ASCII digits, with '-' for a negative number, and each one is widened
    // to a single UTF-16 unit: prefix u"M" and 12 give u"M12".
    for (const char digit : std::to_string(number)) {
        name.push_back(static_cast<char16_t>(digit));
    }
    return name;
}

bool macroNameTaken(const MacroList& list, std::u16string_view name) {
    return std::any_of(list.begin(), list.end(), [&](const MacroBlock& block) {
        // This is a prefix match, not equality: u"M1" counts as taken when a macro is named
        // u"m10".
        return beginsWith(storedMacroName(block.name), name);
    });
}

std::u16string nextMacroName(const MacroList& list, MacroNameCounter& counter,
                             std::u16string_view prefix) {
    // The counter restarts only for an empty list or a value below 1. Otherwise it goes on from
    // its last value, even after macros are deleted.
    if (list.empty() || counter.next < 1) {
        counter.next = 1;
    }
    // Each of the at most 100 names can begin with only a few numbered names (one per digit
    // count), so this ends after a few hundred tries at most.
    for (;;) {
        // The post-increment also uses up values whose names are taken: with next 1 and a macro
        // named u"M1", u"M2" is returned and next ends at 3.
        std::u16string name = numberedMacroName(prefix, counter.next++);
        if (!macroNameTaken(list, name)) {
            return name;
        }
    }
}

std::optional<MacroBlock> newMacroBlock(const MacroList& list, MacroNameCounter& counter,
                                        std::u16string_view prefix) {
    // The identifier is checked before any name is made, so a full list leaves the counter
    // untouched.
    const auto identifier = lowestFreeMacroIdentifier(list);
    if (!identifier) {
        return std::nullopt;
    }
    MacroBlock block;
    // A long prefix can push the numbered name past 249 characters; storedMacroName cuts it to fit
    // the block.
    block.name = std::u16string(storedMacroName(nextMacroName(list, counter, prefix)));
    block.cycles = 1;
    block.newFlag = 1;
    block.identifier = *identifier;
    return block;
}

std::optional<MacroBlock> newMacroBlock(const MacroList& list, MacroNameCounter& counter,
                                        const LanguageTexts& texts) {
    // The prefix text is converted from UTF-8 and cut to 249 characters.
    return newMacroBlock(list, counter, macroNameFromText(texts.text(kMacroNewPrefixKey)));
}

std::optional<MacroBlock> newMacroBlock(const MacroList& list, MacroNameCounter& counter) {
    return newMacroBlock(list, counter, *languageTexts());
}

}  // namespace quillmar
