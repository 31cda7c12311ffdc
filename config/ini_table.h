// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// An INI file read once into a table for lookups. It answers exactly as IniDocument::value does
// (the first section with a name is the one used, and within it the first key with a name; names
// without regard to ASCII case; quotes removed), but a lookup is a search in a map instead of a
// scan of the whole text. For files that are read many times and never written through it: the
// skin and language files.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quillmar {

class IniTable {
public:
    IniTable() = default;

    // text is UTF-8 without byte-order mark; line ends may be LF or CR LF.
    static IniTable parse(std::string_view text);

    // nullopt when the section or the key is missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

private:
    // Lower-case section name -> lower-case key name -> value.
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> sections_;
};

}  // namespace quillmar
