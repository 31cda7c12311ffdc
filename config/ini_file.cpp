// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/ini_file.h"

#include <system_error>

#include "config/file_io.h"
#include "config/ini_document.h"
#include "config/text_encoding.h"

namespace quillmar {

// Reads the raw bytes and decodes them from whatever encoding decodeTextFile detects before
// parsing. A read failure gives nullopt, which is not the same as a file that parses to an empty
// document.
std::optional<IniDocument> readIniDocument(const std::filesystem::path& path) {
    const auto bytes = readWholeFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    return IniDocument::parse(decodeTextFile(*bytes).text);
}

bool editIniFile(const std::filesystem::path& path,
                 const std::function<bool(IniDocument& document)>& edit) {
    if (path.empty()) {
        return false;
    }
    // When the file does not exist, this keeps its default-constructed text and encoding, so the
    // edit starts from an empty document.
    DecodedText decoded;
    std::error_code ec;
    // The error_code form keeps a missing file apart from a failed check. A missing file leaves ec
    // clear and goes on with empty text. A failed check sets ec and the else branch refuses.
    if (std::filesystem::exists(path, ec)) {
        const auto bytes = readWholeFile(path);
        if (!bytes) {
            return false;  // never replace a file we could not read
        }
        decoded = decodeTextFile(*bytes);
    } else if (ec) {
        return false;
    }
    IniDocument document = IniDocument::parse(decoded.text);
    // If edit returns false, nothing has been written, so the file on disk keeps its content.
    if (!edit(document)) {
        return false;
    }
    // The text is encoded back in the encoding found on reading, so an existing file keeps its
    // encoding.
    return writeFileAtomically(path, encodeTextFile(document.text(), decoded.encoding));
}

std::string CIniFile::GetString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    // A key that is present with an empty value gives an engaged optional, so defaultValue is used
    // only when something is missing.
    if (auto value = Find(section, key)) {
        return std::move(*value);
    }
    return std::string(defaultValue);
}

std::optional<std::string> CIniFile::Find(std::string_view section, std::string_view key) const {
    // Each lookup reads and parses the whole file again, so two calls may see different contents.
    const auto document = readIniDocument(path_);
    if (!document) {
        return std::nullopt;
    }
    return document->value(section, key);
}

std::vector<std::string> CIniFile::GetKeys(std::string_view section) const {
    const auto document = readIniDocument(path_);
    if (!document) {
        return {};
    }
    return document->keys(section);
}

bool CIniFile::WriteString(std::string_view section, std::string_view key,
                           std::string_view value) const {
    // The lambda holds section, key and value by reference. editIniFile calls it before returning,
    // and the bool from setValue decides whether anything is written.
    return editIniFile(
        path_, [&](IniDocument& document) { return document.setValue(section, key, value); });
}

}  // namespace quillmar
