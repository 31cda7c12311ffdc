// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every path the program uses, built once at start from the program folder and the per-user
// data folder.
#pragma once

#include <filesystem>
#include <string>

namespace quillmar {

struct PathTable {
    std::filesystem::path programFolder;
    std::string executableName;                  // name and extension of the running executable
    std::filesystem::path helpFolder;            // program folder + "Help"
    std::filesystem::path mainSkin;              // "Skins/Main.ini"
    std::filesystem::path skinFolder;            // folder of the main skin file
    std::filesystem::path colourTemplatePrefix;  // "Skins/UserDengColor_"
    std::filesystem::path profileSkin;           // "Skins/Profile.ini"
    std::filesystem::path updateSkin;            // "Skins/UpdateDlg.ini"
    std::filesystem::path compositeSkin;         // "Skins/Composite.ini"
    std::filesystem::path packageFolder;         // program folder + "Package"
    std::filesystem::path companionProgram;      // program folder + "VuRarero.exe"
    // Per-user paths, built when the main window initialises.
    std::filesystem::path userSettingsFile;  // <user folder>/ucfg.ini
    std::filesystem::path userColourPrefix;  // <user folder>/UserDengColor_
};

// Everything but the per-user paths.
PathTable buildPathTable(const std::filesystem::path& programFolder,
                         const std::filesystem::path& executable);

// Fills in the per-user paths below the given per-user folder.
void addUserPaths(PathTable& table, const std::filesystem::path& userFolder);

}  // namespace quillmar
