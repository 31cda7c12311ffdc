// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/sheet_source.h"

#include "qt/kit/skin_sheet.h"

namespace quillmar {

SheetSet loadSheetFiles(const std::filesystem::path& skinFolder, std::span<const char* const> files,
                        QSize clientSize) {
    SheetSet loaded;
    // Files are loaded in span order, so sheets[i] comes from files[i], which is what sheetAt's
    // index relies on; an empty span gives an empty set.
    for (const char* file : files) {
        loaded.push_back(loadSheet(skinFolder / file, clientSize));
    }
    return loaded;
}

}  // namespace quillmar
