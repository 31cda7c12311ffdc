// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/user_registry.h"

#include <cstdio>

#include "config/file_io.h"
#include "config/ini_file.h"
#include "config/xdg_dirs.h"

namespace quillmar {

namespace {

constexpr std::string_view kDwordPrefix = "dword:";
constexpr std::string_view kStringPrefix = "sz:";

// The prefix must be given in lower case; only the text is folded, so "DWORD:" matches "dword:".
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Accepts one to eight hex digits after the prefix, which always fit in 32 bits: "dword:40E" gives
// 0x40E. Blanks, a "0x" or any other character give nullopt.
std::optional<std::uint32_t> parseDword(std::string_view raw) {
    if (!startsWithIgnoringCase(raw, kDwordPrefix)) {
        return std::nullopt;
    }
    const std::string_view digits = raw.substr(kDwordPrefix.size());
    if (digits.empty() || digits.size() > 8) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (const char c : digits) {
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        value = (value << 4) | digit;
    }
    return value;
}

}  // namespace

UserRegistryKey UserRegistryKey::open(const std::filesystem::path& configHome) {
    // An empty config home gives a closed key, so every read reports missing and every write
    // fails.
    if (configHome.empty()) {
        return {};
    }
    const auto folder = configHome / kFolderName;
    if (!ensureFolder(folder)) {
        return {};
    }
    return UserRegistryKey(folder / kFileName);
}

UserRegistryKey UserRegistryKey::openDefault() {
    return open(xdgConfigHome());
}

std::optional<std::string> UserRegistryKey::rawValue(std::string_view name) const {
    if (!isOpen()) {
        return std::nullopt;
    }
    // A new CIniFile is built on the file for each read.
    return CIniFile(file_).Find(kSection, name);
}

RegistryValueType UserRegistryKey::valueType(std::string_view name) const {
    const auto raw = rawValue(name);
    if (!raw) {
        return RegistryValueType::Missing;
    }
    // The DWORD form is checked first; a malformed one such as "dword:xyz" also fails the string
    // test and counts as Other.
    if (parseDword(*raw)) {
        return RegistryValueType::Dword;
    }
    if (startsWithIgnoringCase(*raw, kStringPrefix)) {
        return RegistryValueType::String;
    }
    return RegistryValueType::Other;
}

std::optional<std::uint32_t> UserRegistryKey::readDword(std::string_view name) const {
    const auto raw = rawValue(name);
    return raw ? parseDword(*raw) : std::nullopt;
}

std::optional<std::string> UserRegistryKey::readString(std::string_view name) const {
    const auto raw = rawValue(name);
    if (!raw || !startsWithIgnoringCase(*raw, kStringPrefix)) {
        return std::nullopt;
    }
    return raw->substr(kStringPrefix.size());
}

bool UserRegistryKey::writeDword(std::string_view name, std::uint32_t value) const {
    if (!isOpen()) {
        return false;
    }
    char digits[9];
    // Always eight upper-case digits: 1038 is written as "dword:0000040E". Nine bytes hold the
    // digits and the terminator.
    std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(value));
    return CIniFile(file_).WriteString(kSection, name, std::string(kDwordPrefix) + digits);
}

bool UserRegistryKey::writeString(std::string_view name, std::string_view value) const {
    if (!isOpen()) {
        return false;
    }
    // Quotation marks keep blanks at either end of the string through the INI reading rules.
    std::string quoted(1, '"');
    // The prefix goes inside the quotation marks, so the value " a " is written as "sz: a " in
    // quotation marks.
    quoted.append(kStringPrefix).append(value).push_back('"');
    return CIniFile(file_).WriteString(kSection, name, quoted);
}

}  // namespace quillmar
