// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/profile_manager/profile_list.h"

#include <cstdio>
#include <system_error>

#include "config/file_io.h"
#include "config/ini_file.h"

namespace quillmar {

// Writes the profile manager's file list into the store's ini file: each path under PROFILE01,
// PROFILE02 and so on, and the count under PROFILE00. profileListValueName pads the number to two
// digits, so 7 gives PROFILE07 and 123 gives PROFILE123.
std::string profileListValueName(int number) {
    char name[24];
    std::snprintf(name, sizeof name, "PROFILE%02d", number);
    return name;
}

bool writeProfileList(const AppProfileStore& store,
                      const std::vector<std::filesystem::path>& files) {
    const std::filesystem::path& path = store.file();
    // An empty store path, or a folder that cannot be created, writes nothing.
    if (path.empty() || !ensureFolder(path.parent_path())) {
        return false;
    }
    return editIniFile(path, [&files](IniDocument& document) {
        const std::string_view section = AppProfileStore::kProfilesSection;
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (!document.setValue(section, profileListValueName(static_cast<int>(i) + 1),
                                   files[i].string())) {
                return false;
            }
        }
        // The count is set last, after every entry succeeded; a failed entry returns false before
        // it is reached.
        return document.setValue(section, profileListValueName(0), std::to_string(files.size()));
    });
}

}  // namespace quillmar
