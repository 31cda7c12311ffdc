// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/ini_table.h"

#include <set>

#include "config/ini_document.h"
#include "config/ini_line.h"

namespace quillmar {

IniTable IniTable::parse(std::string_view text) {
    IniTable table;
    std::set<std::string, std::less<>> seenSections;
    // The keys of the section the lines are in; null before the first section and in a section
    // whose name came before (only the first one with a name counts).
    std::map<std::string, std::string, std::less<>>* keys = nullptr;
    while (!text.empty()) {
        const auto lf = text.find('\n');
        const std::string_view content = text.substr(0, lf);
        text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
        const IniLine line = parseIniLine(content);
        if (line.kind == IniLineKind::Section) {
            std::string name = lowerAsciiName(line.name);
            keys = seenSections.insert(name).second ? &table.sections_[std::move(name)] : nullptr;
        } else if (line.kind == IniLineKind::Key && keys != nullptr) {
            // emplace keeps the first value of a name.
            keys->emplace(lowerAsciiName(line.name), unquoteIniValue(line.value));
        }
    }
    return table;
}

std::optional<std::string> IniTable::value(std::string_view section, std::string_view key) const {
    const auto found = sections_.find(lowerAsciiName(trimBlanks(section)));
    if (found == sections_.end()) {
        return std::nullopt;
    }
    const auto entry = found->second.find(lowerAsciiName(trimBlanks(key)));
    if (entry == found->second.end()) {
        return std::nullopt;
    }
    return entry->second;
}

}  // namespace quillmar
