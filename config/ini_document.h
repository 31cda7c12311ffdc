// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The text of one INI file, parsed the way the Windows profile functions read it, and edited one
// key at a time so that every other line (comments, blank lines, unknown keys) stays as it was.
//
// Reading rules:
// - "[name]" starts a section (text up to the first "]", trimmed); "name=value" is a key (split at
//   the first "=", both sides trimmed of blanks and tabs); lines starting with ";" are comments;
//   other lines are ignored.
// - Section and key names compare without regard to ASCII letter case. The first section with a
//   name is the one used, and within it the first key with a name.
// - A value enclosed in a matching pair of double or single quotation marks loses the marks.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmar {

class IniDocument {
public:
    IniDocument() = default;

    // text is UTF-8 without byte-order mark; line ends may be LF or CR LF.
    static IniDocument parse(std::string_view text);

    // nullopt when the section or the key is missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // Names of the keys of the section in file order, each name once (first spelling kept).
    std::vector<std::string> keys(std::string_view section) const;

    // Names of the sections in file order, each name once.
    std::vector<std::string> sections() const;

    // Sets one key. CR and LF are removed from all three texts first. Returns false (and changes
    // nothing) when the section or key name could not be read back as written: empty, a key with
    // "=" or starting with "[" or ";", a section with "]".
    bool setValue(std::string_view section, std::string_view key, std::string_view value);

    std::string text() const;

private:
    struct Line {
        std::string content;  // without its line end
        std::string end;      // "\n", "\r\n" or "" for a last line without line end
    };

    std::optional<std::size_t> findSection(std::string_view section) const;
    std::optional<std::size_t> findKey(std::size_t sectionLine, std::string_view key) const;
    std::string newline() const;

    std::vector<Line> lines_;
};

// Blank and tab trimming used for names and values.
std::string_view trimBlanks(std::string_view text);

// ASCII case-insensitive comparison used for section and key names.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace quillmar
