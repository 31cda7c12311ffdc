// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/user_folder.h"

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "config/file_io.h"
#include "config/xdg_dirs.h"

namespace quillmar {

// Only joins xdgDataHome() with the fixed folder name; nothing on disk is checked or created here.
std::filesystem::path userFolderPath() {
    return xdgDataHome() / "Tarnel TK7400QX";
}

bool ensureUserFolder(const std::filesystem::path& programFolder) {
    const std::filesystem::path folder = userFolderPath();
    std::error_code ec;
    // The error_code overload makes a failed check count as no folder instead of throwing, so
    // creation is tried next.
    if (std::filesystem::is_directory(folder, ec)) {
        return true;  // an existing folder is left as it is, even with files missing
    }
    if (!ensureFolder(folder)) {
        return false;
    }
    const std::optional<std::string> colours =
        readWholeFile(programFolder / "Skins" / "UserDengColor_3.userd");
    // Without the template the folder stays empty and true is still returned; the result of each
    // copy's write is ignored.
    if (colours) {
        for (int n = 0; n < 3; ++n) {
            writeFileAtomically(folder / ("UserDengColor_" + std::to_string(n) + ".userd"),
                                *colours);
        }
    }
    return true;
}

std::filesystem::path profileCachePath(const std::filesystem::path& programFolder) {
    // Its result is not checked, so the path comes back whether or not the folder exists.
    ensureUserFolder(programFolder);
    return userFolderPath() / "$Profile0";
}

}  // namespace quillmar
