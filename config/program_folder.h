// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program folder: where Skins/, the language files, Help/ and Package/ are found. In order:
// 1. $QUILLMAR_DATA_DIR when set and not empty;
// 2. the executable's own folder when it holds a Skins/ folder (a copied or unpacked program);
// 3. for an executable inside this build tree: <build tree>/data when it holds Skins/ (data put
//    together by the build), else the data/ folder of the source tree, so
//    build/<preset>/cli/quillmar-cli works without installing;
// 4. <executable folder>/../share/quillmar when it exists (a relocated install);
// 5. <install prefix>/share/quillmar.
#pragma once

#include <filesystem>

namespace quillmar {

struct ProgramFolderSources {
    std::filesystem::path dataDirOverride;  // $QUILLMAR_DATA_DIR, empty when unset
    std::filesystem::path executableFolder;
    std::filesystem::path buildTree;  // empty: no build-tree fallback
    std::filesystem::path buildTreeData;
    std::filesystem::path sourceData;
    std::filesystem::path installedData;
};

// The rules above over the given places (looks at the file system, nothing else).
std::filesystem::path resolveProgramFolder(const ProgramFolderSources& sources);

// The places of this process: the environment, /proc/self/exe and the folders compiled in.
ProgramFolderSources currentProgramFolderSources();

// Folder of the running executable (empty when it cannot be read).
std::filesystem::path executableFolder();

// resolveProgramFolder(currentProgramFolderSources()); evaluated at every call so that a change
// of $QUILLMAR_DATA_DIR (tests) takes effect.
std::filesystem::path programFolder();

}  // namespace quillmar
