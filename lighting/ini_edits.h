// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Several key writes to one INI file as one atomic replacement of the file. The result is the
// same file that the single writes of CIniFile::WriteString would leave, one after the other,
// but a reader never sees a half-done change and the file is written once.
#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace quillmar {

struct IniEdit {
    std::string section;
    std::string key;
    std::string value;
};

// Applies the edits in order and replaces the file atomically, in the encoding it was read in
// (a new file is UTF-8; its folder must exist). False, and the file as it was, when an existing
// file could not be read, a name could not be written or the write failed. No edits: true.
bool writeIniEdits(const std::filesystem::path& path, std::span<const IniEdit> edits);

}  // namespace quillmar
