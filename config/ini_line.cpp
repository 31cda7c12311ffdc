// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/ini_line.h"

#include "config/ini_document.h"

namespace quillmar {

// A blank line gives Other, and a leading ';' gives Comment. A leading '[' gives a Section, and
// anything else needs '=' and a non-empty name. For example, "  Name = 'x' " gives Key with name
// "Name" and value "'x'".
IniLine parseIniLine(std::string_view content) {
    const std::string_view line = trimBlanks(content);
    if (line.empty()) {
        return {};
    }
    if (line.front() == ';') {
        return {IniLineKind::Comment, {}, {}};
    }
    if (line.front() == '[') {
        std::string_view inside = line.substr(1);
        // Without a closing ']' the rest of the line is the name, so "[Abc" names the section
        // "Abc".
        const auto close = inside.find(']');
        if (close != std::string_view::npos) {
            inside = inside.substr(0, close);
        }
        return {IniLineKind::Section, trimBlanks(inside), {}};
    }
    // The first '=' splits the line, so "a=b=c" gives name "a" and value "b=c".
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
        return {};
    }
    const std::string_view name = trimBlanks(line.substr(0, equals));
    // A line such as "=x" has no name and reads as Other.
    if (name.empty()) {
        return {};
    }
    return {IniLineKind::Key, name, trimBlanks(line.substr(equals + 1))};
}

std::string unquoteIniValue(std::string_view value) {
    // The size of at least 2 keeps a lone quote as it is. Mismatched marks such as 'a" are kept
    // too.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

std::string lowerAsciiName(std::string_view name) {
    std::string lower(name);
    // Only bytes 'A' to 'Z' change, so the bytes of multi-byte UTF-8 characters pass through
    // untouched.
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

}  // namespace quillmar
