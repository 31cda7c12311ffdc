/*
 * Turns picture files into drawing surfaces. loadPictureFile reads the whole file and decodes it
 * from its content. loadSheet paints the picture at the top-left of a transparent pixmap that is
 * kSheetMargin larger than the client area in width and height.
 */
#include "shell/ui/skin_sheet.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "shell/file_io.h"

namespace quillmar {

QImage loadPictureFile(const std::filesystem::path& file) {
    const auto bytes = readWholeFile(file);
    if (!bytes || bytes->empty()) {
        return {};
    }
    QImage image;
    image.loadFromData(
        QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size())));
    return image;
}

std::unique_ptr<QPixmap> loadSheet(const std::filesystem::path& file, QSize clientSize,
                                   bool* decoded) {
    // A negative size counts as zero, so a 0x0 client area still gets a surface kSheetMargin
    // square.
    const QSize size(std::max(0, clientSize.width()) + kSheetMargin,
                     std::max(0, clientSize.height()) + kSheetMargin);
    auto surface = std::make_unique<QPixmap>(size);
    surface->fill(Qt::transparent);
    const QImage picture = loadPictureFile(file);
    // The surface is returned even when decoding fails; decoded tells the caller that it is blank.
    if (decoded != nullptr) {
        *decoded = !picture.isNull();
    }
    if (!picture.isNull()) {
        QPainter painter(surface.get());
        painter.drawImage(QPoint(0, 0), picture);
    }
    return surface;
}

}  // namespace quillmar
