// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The picture sheets of the key-assignment dialog: one set per page (single key, macro, media,
// function) and the set of the macro-only mode, each cut by the buttons at their own places.
// Loaded once per run through the dialog runner.
#pragma once

#include <QPixmap>
#include <QSize>
#include <filesystem>

#include "qt/kit/dialog_runner.h"

namespace quillmar {

enum class CompositeLook { SingleKey, Macro, Media, Function, MacroOnly };

// The five surfaces of an image button: normal, hover, pressed, disabled, checked.
struct CompositeSurfaces {
    const QPixmap* normal = nullptr;
    const QPixmap* hover = nullptr;
    const QPixmap* pressed = nullptr;
    const QPixmap* disabled = nullptr;
    const QPixmap* checked = nullptr;
};

// Decodes the dialog's 17 sheets from `skins` ("key_*", "macro_*", "media_*", "function_*",
// "macro2_*"); a sheet that can't be read stays blank.
SheetSet loadCompositeSheets(const std::filesystem::path& skins, QSize clientSize);

// The surfaces of one look, from sheets made by loadCompositeSheets: key, media and function
// pages use their normal sheet when disabled; every look uses its pressed sheet when checked.
CompositeSurfaces compositeSurfaces(const SheetSet& sheets, CompositeLook look);

}  // namespace quillmar
