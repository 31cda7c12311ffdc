// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/ini_document.h"

#include <algorithm>

#include "config/ini_line.h"

namespace quillmar {

namespace {

// Only A to Z are folded, regardless of locale, so bytes of UTF-8 names compare unchanged.
char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

using LineKind = IniLineKind;

IniLine parseLine(std::string_view content) {
    return parseIniLine(content);
}

// CR and LF are removed anywhere in the text, so a written section, key or value can never spill
// onto a new line.
std::string withoutLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c != '\r' && c != '\n') {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

// Trimming covers blanks, tabs and '\r', but not '\n'.
std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

// Each line keeps its own ending, so text() gives back the input byte for byte. For example,
// "a\r\nb" gives {"a", "\r\n"} and {"b", ""}, while "a\n" gives one line and no empty line after
// it.
IniDocument IniDocument::parse(std::string_view text) {
    IniDocument document;
    while (!text.empty()) {
        const auto lf = text.find('\n');
        std::string_view content = text.substr(0, lf);
        std::string_view end;
        if (lf == std::string_view::npos) {
            text = {};
        } else {
            end = "\n";
            // Only a '\r' right before the '\n' counts as part of a CR LF ending.
            if (!content.empty() && content.back() == '\r') {
                content.remove_suffix(1);
                end = "\r\n";
            }
            text.remove_prefix(lf + 1);
        }
        document.lines_.push_back(Line{std::string(content), std::string(end)});
    }
    return document;
}

// The first section with the name wins, and later sections with the same name are never searched.
std::optional<std::size_t> IniDocument::findSection(std::string_view section) const {
    const std::string_view wanted = trimBlanks(section);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const IniLine parsed = parseLine(lines_[i].content);
        if (parsed.kind == LineKind::Section && equalsIgnoringCase(parsed.name, wanted)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> IniDocument::findKey(std::size_t sectionLine,
                                                std::string_view key) const {
    const std::string_view wanted = trimBlanks(key);
    // The search ends at the next section header, so a key is found only in the section that
    // starts at sectionLine.
    for (std::size_t i = sectionLine + 1; i < lines_.size(); ++i) {
        const IniLine parsed = parseLine(lines_[i].content);
        if (parsed.kind == LineKind::Section) {
            break;
        }
        if (parsed.kind == LineKind::Key && equalsIgnoringCase(parsed.name, wanted)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::string> IniDocument::value(std::string_view section,
                                              std::string_view key) const {
    const auto sectionLine = findSection(section);
    if (!sectionLine) {
        return std::nullopt;
    }
    const auto keyLine = findKey(*sectionLine, key);
    if (!keyLine) {
        return std::nullopt;
    }
    // The stored value is passed through unquoteIniValue before it is returned.
    return unquoteIniValue(parseLine(lines_[*keyLine].content).value);
}

std::vector<std::string> IniDocument::keys(std::string_view section) const {
    std::vector<std::string> names;
    const auto sectionLine = findSection(section);
    if (!sectionLine) {
        return names;
    }
    for (std::size_t i = *sectionLine + 1; i < lines_.size(); ++i) {
        const IniLine parsed = parseLine(lines_[i].content);
        if (parsed.kind == LineKind::Section) {
            break;
        }
        // Duplicate names are found case-insensitively, and the first spelling is kept.
        if (parsed.kind == LineKind::Key &&
            std::none_of(names.begin(), names.end(), [&parsed](const std::string& known) {
                return equalsIgnoringCase(known, parsed.name);
            })) {
            names.emplace_back(parsed.name);
        }
    }
    return names;
}

std::vector<std::string> IniDocument::sections() const {
    std::vector<std::string> names;
    for (const Line& line : lines_) {
        const IniLine parsed = parseLine(line.content);
        if (parsed.kind == LineKind::Section &&
            std::none_of(names.begin(), names.end(), [&parsed](const std::string& known) {
                return equalsIgnoringCase(known, parsed.name);
            })) {
            names.emplace_back(parsed.name);
        }
    }
    return names;
}

// New lines use the first line ending found in the file. An empty file, or one whose only line has
// no ending, gets "\n".
std::string IniDocument::newline() const {
    for (const Line& line : lines_) {
        if (!line.end.empty()) {
            return line.end;
        }
    }
    return "\n";
}

bool IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value) {
    const std::string cleanSection = withoutLineBreaks(trimBlanks(section));
    const std::string cleanKey = withoutLineBreaks(trimBlanks(key));
    const std::string cleanValue = withoutLineBreaks(value);
    // Validation runs after line breaks are removed, because removing them can expose blanks. For
    // example, the key "a \n" keeps its blank under trimBlanks and becomes "a ", which the trim
    // check then refuses.
    if (cleanSection.empty() || cleanSection.find(']') != std::string::npos || cleanKey.empty() ||
        cleanKey.find('=') != std::string::npos || cleanKey.front() == '[' ||
        cleanKey.front() == ';' || trimBlanks(cleanSection) != cleanSection ||
        trimBlanks(cleanKey) != cleanKey) {
        return false;
    }
    const std::string eol = newline();
    const auto sectionLine = findSection(cleanSection);
    if (sectionLine) {
        if (const auto keyLine = findKey(*sectionLine, cleanKey)) {
            // Keep the key's spelling as the file has it.
            const std::string existingName(parseLine(lines_[*keyLine].content).name);
            // The whole line is rewritten as name=value, which drops its old spacing around "=";
            // its line ending stays.
            lines_[*keyLine].content = existingName + "=" + cleanValue;
            return true;
        }
        // After the last key of the section, so comments that introduce the next section stay
        // in front of it.
        std::size_t insertAfter = *sectionLine;
        for (std::size_t i = *sectionLine + 1; i < lines_.size(); ++i) {
            const IniLine parsed = parseLine(lines_[i].content);
            if (parsed.kind == LineKind::Section) {
                break;
            }
            if (parsed.kind == LineKind::Key) {
                insertAfter = i;
            }
        }
        // When the line the new key follows was the file's last line without an ending, it gets
        // one so the two lines do not join.
        if (lines_[insertAfter].end.empty()) {
            lines_[insertAfter].end = eol;
        }
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAfter + 1),
                      Line{cleanKey + "=" + cleanValue, eol});
        return true;
    }
    // An existing document gets a line ending on its last line and a blank separator line before
    // the new section, unless that last line is already blank.
    if (!lines_.empty()) {
        if (lines_.back().end.empty()) {
            lines_.back().end = eol;
        }
        if (!trimBlanks(lines_.back().content).empty()) {
            lines_.push_back(Line{"", eol});
        }
    }
    // A missing section is appended at the end with its one key.
    lines_.push_back(Line{"[" + cleanSection + "]", eol});
    lines_.push_back(Line{cleanKey + "=" + cleanValue, eol});
    return true;
}

// Joining each line's content with its own ending reproduces every line that no edit touched.
std::string IniDocument::text() const {
    std::string out;
    for (const Line& line : lines_) {
        out += line.content;
        out += line.end;
    }
    return out;
}

}  // namespace quillmar
