// CIniFile: one INI file on disk, read and written with the semantics of the Windows profile
// functions (see IniDocument for the reading rules). Every call reads the file anew, so a change
// made by another writer is seen at once. Values may be of any length.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmar {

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
