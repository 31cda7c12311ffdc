// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// CIniFile: one INI file on disk, read and written with the semantics of the Windows profile
// functions (see IniDocument for the reading rules). Every call reads the file anew, so a change
// made by another writer is seen at once. Values may be of any length.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ini_document.h"

namespace quillmar {

// The INI file decoded (from any text encoding the program reads); nullopt when it can't be read.
std::optional<IniDocument> readIniDocument(const std::filesystem::path& path);

// Reads the file (a missing one as empty), lets `edit` change it and writes it back atomically in
// the encoding it had. False, with the file untouched, when it can't be read, `edit` refuses or
// the write fails.
bool editIniFile(const std::filesystem::path& path,
                 const std::function<bool(IniDocument& document)>& edit);

class CIniFile {
public:
    CIniFile() = default;
    explicit CIniFile(std::filesystem::path path) : path_(std::move(path)) {}

    void SetPath(std::filesystem::path path) { path_ = std::move(path); }
    const std::filesystem::path& GetPath() const { return path_; }

    // The value of the key, or defaultValue when the file, the section or the key is missing.
    // A key present with an empty value gives the empty string.
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue = {}) const;

    // nullopt when the file, the section or the key is missing.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    // Key names of the section in file order (empty when the file or section is missing).
    std::vector<std::string> GetKeys(std::string_view section) const;

    // Writes one key and keeps every other line of the file, in the file's own encoding (a new
    // file is UTF-8). CR and LF are removed from the texts. The file is replaced atomically; on
    // failure false is returned and the file keeps its previous content. The folder must exist.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value) const;

private:
    std::filesystem::path path_;
};

}  // namespace quillmar
