// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/program_folder.h"

#include <cstdlib>
#include <system_error>

namespace quillmar {

namespace {

// An empty path is rejected before the file system is asked; the error_code overload turns a
// missing or unreadable path into false instead of an exception.
bool isFolder(const std::filesystem::path& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

// Both paths are made canonical as far as they exist, so ".." and symbolic links do not defeat the
// comparison; a failure counts as not inside.
bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    std::error_code ec;
    const auto p = std::filesystem::weakly_canonical(path, ec);
    if (ec) {
        return false;
    }
    const auto f = std::filesystem::weakly_canonical(folder, ec);
    if (ec) {
        return false;
    }
    // Every component of the folder must equal the path's component at the same place: build tree
    // /b/build holds /b/build/cli and /b/build itself, but not /b/builder.
    auto pi = p.begin();
    for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
        if (fi->empty()) {
            continue;  // trailing separator
        }
        if (pi == p.end() || *pi != *fi) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::filesystem::path resolveProgramFolder(const ProgramFolderSources& sources) {
    // The override is returned without checking that it exists.
    if (!sources.dataDirOverride.empty()) {
        return sources.dataDirOverride;
    }
    const auto& exe = sources.executableFolder;
    if (!exe.empty() && isFolder(exe / "Skins")) {
        return exe;
    }
    // An empty buildTree turns off the whole build-tree step.
    if (!exe.empty() && !sources.buildTree.empty() && isInside(exe, sources.buildTree)) {
        if (isFolder(sources.buildTreeData / "Skins")) {
            return sources.buildTreeData;
        }
        // The source data folder only has to exist; it is not checked for Skins/.
        if (isFolder(sources.sourceData)) {
            return sources.sourceData;
        }
    }
    if (!exe.empty()) {
        // For example, executable folder /opt/q/bin gives /opt/q/share/quillmar.
        const auto relocated = exe.parent_path() / "share" / "quillmar";
        if (isFolder(relocated)) {
            return relocated;
        }
    }
    // The last resort is returned even when it does not exist.
    return sources.installedData;
}

std::filesystem::path executableFolder() {
    std::error_code ec;
    // When the link cannot be read, the empty result makes resolveProgramFolder skip every step
    // that uses the executable folder.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : exe.parent_path();
}

ProgramFolderSources currentProgramFolderSources() {
    ProgramFolderSources sources;
    if (const char* value = std::getenv("QUILLMAR_DATA_DIR"); value != nullptr) {
        sources.dataDirOverride = value;
    }
    sources.executableFolder = executableFolder();
    sources.buildTree = QUILLMAR_BUILD_TREE_DIR;
    sources.buildTreeData = QUILLMAR_BUILD_DATA_DIR;
    sources.sourceData = QUILLMAR_SOURCE_DATA_DIR;
    sources.installedData = QUILLMAR_INSTALL_DATA_DIR;
    return sources;
}

std::filesystem::path programFolder() {
    // Built anew on each call, so nothing is cached between calls.
    return resolveProgramFolder(currentProgramFolderSources());
}

}  // namespace quillmar
