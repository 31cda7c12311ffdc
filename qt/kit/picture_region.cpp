// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/picture_region.h"

#include <algorithm>
#include <vector>

namespace quillmar {
namespace {

struct ChannelRange {
    int low;
    int high;
    bool contains(int v) const { return v >= low && v <= high; }
};

ChannelRange rangeOf(int key, int tolerance) {
    // The range runs only upward from the key and stops at 255. Key 250 with tolerance 10 gives
    // 250–255. A negative tolerance gives high < low, which matches nothing.
    return ChannelRange{key, std::min(255, key + tolerance)};
}

// Rectangles are turned into a region in blocks, so a detailed mask never builds one huge list.
constexpr std::size_t kBlock = 2000;

}  // namespace

QRegion regionFromPicture(const QImage& picture, QRgb key, int tolerance) {
    if (picture.isNull()) {
        return {};
    }
    // Converting to RGB32 lets each scan line be read as QRgb values; alpha plays no part.
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    const ChannelRange red = rangeOf(qRed(key), tolerance);
    const ChannelRange green = rangeOf(qGreen(key), tolerance);
    const ChannelRange blue = rangeOf(qBlue(key), tolerance);
    auto transparent = [&](QRgb p) {
        // A pixel is keyed out only when all three channels are inside their ranges.
        return red.contains(qRed(p)) && green.contains(qGreen(p)) && blue.contains(qBlue(p));
    };

    QRegion result;
    std::vector<QRect> rects;
    rects.reserve(kBlock);
    auto flush = [&] {
        if (!rects.empty()) {
            QRegion block;
            block.setRects(rects.data(), static_cast<int>(rects.size()));
            result = result.united(block);
            rects.clear();
        }
    };
    const int width = pixels.width();
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        int x = 0;
        // Each row is split into runs: transparent pixels are skipped, then each opaque run
        // becomes a rectangle one pixel high. Row T O O T O gives (1,y,2,1) and (4,y,1,1).
        while (x < width) {
            while (x < width && transparent(row[x])) {
                ++x;
            }
            const int start = x;
            while (x < width && !transparent(row[x])) {
                ++x;
            }
            if (x > start) {
                rects.emplace_back(start, y, x - start, 1);
                // A full batch is built into its own region and united into the result, so the
                // vector never holds more than kBlock rectangles.
                if (rects.size() == kBlock) {
                    flush();
                }
            }
        }
    }
    // The last, partial batch is added here; an all-transparent picture gives an empty region.
    flush();
    return result;
}

}  // namespace quillmar
