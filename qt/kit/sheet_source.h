// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where a dialog gets its picture sheets: the owner's DialogRunner loads them once per dialog
// class, the first time the class opens, and hands out the same ones afterwards.
#pragma once

#include <QSize>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>

#include "qt/kit/dialog_runner.h"

namespace quillmar {

using SheetSource = std::function<const SheetSet&(const std::function<SheetSet()>& load)>;

// A dialog's sheets: the files of the skin folder in the order of the dialog's sheet numbers,
// each decoded for a client area of that size (loadSheet).
SheetSet loadSheetFiles(const std::filesystem::path& skinFolder, std::span<const char* const> files,
                        QSize clientSize);

// The sheet of that number, or null when the set holds fewer.
inline const QPixmap* sheetAt(const SheetSet& sheets, std::size_t which) {
    return which < sheets.size() ? sheets[which].get() : nullptr;
}

}  // namespace quillmar
