// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The per-user registry key HKEY_CURRENT_USER\Software\Tarnel TK7400QX, kept as a small INI file
// with typed values: "<config home>/Tarnel TK7400QX/registry.ini", section "Values", each value
// written as "dword:0000040E" (a 32-bit number, eight hex digits) or "sz:text" (a string). A value
// in any other form has a type of its own (Other), so a reader can tell a wrong type from a
// missing value, as it can in the registry.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillmar {

enum class RegistryValueType { Missing, Dword, String, Other };

class UserRegistryKey {
public:
    static constexpr std::string_view kFolderName = "Tarnel TK7400QX";
    static constexpr std::string_view kFileName = "registry.ini";
    static constexpr std::string_view kSection = "Values";

    // A key that could not be opened: every value reads as missing, every write fails.
    UserRegistryKey() = default;

    // Opens (creating the folder when needed) the key below the given config home. Returns a key
    // that is not open when the folder cannot be created or configHome is empty.
    static UserRegistryKey open(const std::filesystem::path& configHome);

    // open(xdgConfigHome()).
    static UserRegistryKey openDefault();

    bool isOpen() const { return !file_.empty(); }
    const std::filesystem::path& file() const { return file_; }

    RegistryValueType valueType(std::string_view name) const;

    // nullopt when the value is missing or not a DWORD.
    std::optional<std::uint32_t> readDword(std::string_view name) const;
    std::optional<std::string> readString(std::string_view name) const;

    bool writeDword(std::string_view name, std::uint32_t value) const;
    bool writeString(std::string_view name, std::string_view value) const;

private:
    explicit UserRegistryKey(std::filesystem::path file) : file_(std::move(file)) {}

    std::optional<std::string> rawValue(std::string_view name) const;

    std::filesystem::path file_;
};

}  // namespace quillmar
