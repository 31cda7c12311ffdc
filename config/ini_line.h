// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How one line of an INI file reads: a section header, a key, a comment or something else. Shared
// by IniDocument (which edits files line by line) and IniTable (which answers lookups), so both
// read a file the same way.
#pragma once

#include <string>
#include <string_view>

namespace quillmar {

enum class IniLineKind { Other, Section, Key, Comment };

struct IniLine {
    IniLineKind kind = IniLineKind::Other;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // key value, trimmed, quotes not yet removed
};

// content is one line without its line end.
IniLine parseIniLine(std::string_view content);

// A value enclosed in a matching pair of double or single quotation marks loses the marks.
std::string unquoteIniValue(std::string_view value);

// ASCII lower case of a section or key name (names compare without regard to ASCII case).
std::string lowerAsciiName(std::string_view name);

}  // namespace quillmar
