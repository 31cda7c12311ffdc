// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/skin_sheet.h"

#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <algorithm>

#include "config/file_io.h"

namespace quillmar {

// Reads the whole file first and decodes it from memory. A missing, unreadable or empty file gives
// a null image without the decoder being called.
QImage loadPictureFile(const std::filesystem::path& file) {
    const auto bytes = readWholeFile(file);
    if (!bytes || bytes->empty()) {
        return {};
    }
    QImage image;
    // fromRawData wraps the bytes without copying them. That is enough here because loadFromData
    // finishes decoding into the image's own pixels before bytes goes out of scope.
    image.loadFromData(
        QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size())));
    return image;
}

// Only the header is read, through QImageReader. An unknown format, an invalid size or a zero-area
// size all give the invalid QSize().
QSize pictureSize(const std::filesystem::path& file) {
    QImageReader reader(QString::fromStdString(file.string()));
    const QSize size = reader.size();
    return reader.canRead() && size.isValid() && !size.isEmpty() ? size : QSize();
}

QPixmap loadSheetPicture(const std::filesystem::path& file, QSize clientSize) {
    QImage picture = loadPictureFile(file);
    if (picture.isNull()) {
        return {};
    }
    // Negative client sizes count as 0, so the limit is never below kSheetMargin. Example: a
    // client of 800x600 gives a 900x700 limit; a 1024x768 picture is cut to its top-left 900x700,
    // and a 640x480 one stays whole.
    const QSize limit(std::max(0, clientSize.width()) + kSheetMargin,
                      std::max(0, clientSize.height()) + kSheetMargin);
    if (picture.width() > limit.width() || picture.height() > limit.height()) {
        picture = picture.copy(0, 0, std::min(picture.width(), limit.width()),
                               std::min(picture.height(), limit.height()));
    }
    // Moved in: the decoded pixels become the pixmap's without a copy when their format is the
    // screen's already (a JPEG decodes to it).
    return QPixmap::fromImage(std::move(picture));
}

std::unique_ptr<QPixmap> loadSheet(const std::filesystem::path& file, QSize clientSize,
                                   bool* decoded) {
    // The same size rule as loadSheetPicture, so both cover the same area. The surface stays
    // transparent wherever the picture doesn't reach.
    const QSize size(std::max(0, clientSize.width()) + kSheetMargin,
                     std::max(0, clientSize.height()) + kSheetMargin);
    auto surface = std::make_unique<QPixmap>(size);
    surface->fill(Qt::transparent);
    const QImage picture = loadPictureFile(file);
    if (decoded != nullptr) {
        *decoded = !picture.isNull();
    }
    if (!picture.isNull()) {
        QPainter painter(surface.get());
        // Drawn 1:1 at the top-left corner; the painter clips whatever lies beyond the surface.
        painter.drawImage(QPoint(0, 0), picture);
    }
    return surface;
}

}  // namespace quillmar
