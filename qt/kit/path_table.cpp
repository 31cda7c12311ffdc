// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/path_table.h"

namespace quillmar {

PathTable buildPathTable(const std::filesystem::path& programFolder,
                         const std::filesystem::path& executable) {
    PathTable table;
    table.programFolder = programFolder;
    // Only the last component is kept: "/opt/q/app.exe" gives "app.exe".
    table.executableName = executable.filename().string();
    table.helpFolder = programFolder / "Help";
    table.mainSkin = programFolder / "Skins" / "Main.ini";
    // Derived from mainSkin, so it is always programFolder/"Skins".
    table.skinFolder = table.mainSkin.parent_path();
    // A prefix rather than a file, so the name must be extended as text; operator/ would add a
    // folder level instead.
    table.colourTemplatePrefix = programFolder / "Skins" / "UserDengColor_";
    table.profileSkin = programFolder / "Skins" / "Profile.ini";
    table.updateSkin = programFolder / "Skins" / "UpdateDlg.ini";
    table.compositeSkin = programFolder / "Skins" / "Composite.ini";
    table.packageFolder = programFolder / "Package";
    table.companionProgram = programFolder / "VuRarero.exe";
    return table;
}

// Only the two per-user fields are set; the rest of the table is left unchanged.
void addUserPaths(PathTable& table, const std::filesystem::path& userFolder) {
    table.userSettingsFile = userFolder / "ucfg.ini";
    table.userColourPrefix = userFolder / "UserDengColor_";
}

}  // namespace quillmar
