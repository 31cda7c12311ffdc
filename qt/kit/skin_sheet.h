// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// State sheets: whole-window pictures, one per look (normal, hover, pressed, ...). An image button
// shows the block of a sheet that lies under it, so a sheet is decoded once into a surface and
// painting a button is a single block copy.
#pragma once

#include <QPixmap>
#include <QSize>
#include <filesystem>
#include <memory>

namespace quillmar {

// Extra room a sheet surface has beyond the client area, in both directions.
inline constexpr int kSheetMargin = 100;

// Decodes the picture file (JPEG, PNG, BMP ...) and draws it 1:1 into a new surface of the client
// size plus kSheetMargin in width and height; parts outside the surface are dropped. A picture
// that can't be read leaves the surface blank (fully transparent) and `decoded` false. Never null.
std::unique_ptr<QPixmap> loadSheet(const std::filesystem::path& file, QSize clientSize,
                                   bool* decoded = nullptr);

// The same sheet as the screen draws it, without the blank margin: the picture as decoded, in the
// screen's pixel format, cut to the client size plus kSheetMargin. A block of it beyond the
// picture is blank, as on loadSheet's surface, because nothing is drawn there. A null pixmap
// when the picture can't be read.
QPixmap loadSheetPicture(const std::filesystem::path& file, QSize clientSize);

// Reads a whole picture file into memory and decodes it; a null image when that fails.
QImage loadPictureFile(const std::filesystem::path& file);

// The size of a picture from its file's header, without decoding it; invalid when the file can't
// be read or is no picture.
QSize pictureSize(const std::filesystem::path& file);

}  // namespace quillmar
