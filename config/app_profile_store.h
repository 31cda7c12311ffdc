// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The application's per-user profile strings (what the Windows framework keeps below
// HKEY_CURRENT_USER\Software\Quillmar_Orvanta\Tarnel TK7400QX): an INI file
// "<config home>/Quillmar_Orvanta/Tarnel TK7400QX.ini" whose only section in use is "PROFILES"
// (the Flip state, the profile list, the macro record-delays option).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillmar {

class AppProfileStore {
public:
    static constexpr std::string_view kCompanyFolder = "Quillmar_Orvanta";
    static constexpr std::string_view kFileName = "Tarnel TK7400QX.ini";
    static constexpr std::string_view kProfilesSection = "PROFILES";

    // A store without a file: reads give the defaults, writes fail.
    AppProfileStore() = default;

    // The store below the given config home (the folder is created on the first write).
    explicit AppProfileStore(const std::filesystem::path& configHome);

    // The store below xdgConfigHome().
    static AppProfileStore openDefault();

    const std::filesystem::path& file() const { return file_; }

    std::string getString(std::string_view section, std::string_view entry,
                          std::string_view defaultValue = {}) const;
    bool writeString(std::string_view section, std::string_view entry,
                     std::string_view value) const;

    // A value that is not a whole decimal number (optionally signed) gives the default.
    int getInt(std::string_view section, std::string_view entry, int defaultValue) const;
    bool writeInt(std::string_view section, std::string_view entry, int value) const;

private:
    std::filesystem::path file_;
};

}  // namespace quillmar
