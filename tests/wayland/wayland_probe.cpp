// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// quillmar_wayland_probe: the eyes of the Wayland process tests, reading screenshots of a
// compositor whose desktop is one flat colour.
//   window SHOT.png RRGGBB BACKGROUND MASK
//       finds the window (the rows and columns mostly not of the desktop colour), lines it up
//       with the skin's mask picture (white is outside the window) and checks that every pixel
//       outside the rounded shape shows the desktop, not black corners, and that the shape shows
//       the skin's background picture. Prints "window at X Y" and exits 0 when both hold.
//   wayland-plugin
//       exits 0 when Qt's Wayland platform plugin (package qt6-wayland) is installed.
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QLibraryInfo>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

bool near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Rows (or columns) of the window have many pixels that are not the desktop; the pointer or a
// stray pixel has few.
constexpr int kMinimumRun = 200;

std::optional<QRect> findWindow(const QImage& shot, QRgb desktop) {
    int top = -1;
    int bottom = -1;
    int left = -1;
    int right = -1;
    for (int y = 0; y < shot.height(); ++y) {
        int count = 0;
        for (int x = 0; x < shot.width(); ++x) {
            count += near(shot.pixel(x, y), desktop, 8) ? 0 : 1;
        }
        if (count >= kMinimumRun) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    for (int x = 0; x < shot.width(); ++x) {
        int count = 0;
        for (int y = 0; y < shot.height(); ++y) {
            count += near(shot.pixel(x, y), desktop, 8) ? 0 : 1;
        }
        if (count >= kMinimumRun) {
            left = left < 0 ? x : left;
            right = x;
        }
    }
    if (top < 0 || left < 0) {
        return std::nullopt;
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool outsideShape(const QImage& mask, int x, int y) {
    return near(mask.pixel(x, y), qRgb(255, 255, 255), 8);
}

QRect shapeBounds(const QImage& mask) {
    QRect bounds;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            if (!outsideShape(mask, x, y)) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

int checkWindow(char** argv) {
    const QImage shot =
        QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
    const QRgb desktop = 0xFF000000u | static_cast<QRgb>(std::strtoul(argv[3], nullptr, 16));
    const QImage background =
        QImage(QString::fromLocal8Bit(argv[4])).convertToFormat(QImage::Format_RGB32);
    const QImage mask =
        QImage(QString::fromLocal8Bit(argv[5])).convertToFormat(QImage::Format_RGB32);
    if (shot.isNull() || background.isNull() || mask.isNull() || mask.size() != background.size()) {
        std::fprintf(stderr, "probe: cannot read the pictures\n");
        return 1;
    }
    const auto window = findWindow(shot, desktop);
    if (!window) {
        std::printf("probe: no window on the screen\n");
        return 1;
    }
    const QRect shape = shapeBounds(mask);
    if (std::abs(window->width() - shape.width()) > 1 ||
        std::abs(window->height() - shape.height()) > 1) {
        std::printf("probe: the window's visible part is %dx%d, its shape %dx%d\n", window->width(),
                    window->height(), shape.width(), shape.height());
        return 1;
    }
    const QPoint origin = window->topLeft() - shape.topLeft();
    int outside = 0;
    int outsideNotDesktop = 0;
    int samples = 0;
    int matching = 0;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            const QPoint p = origin + QPoint(x, y);
            if (!shot.rect().contains(p)) {
                continue;
            }
            if (outsideShape(mask, x, y)) {
                ++outside;
                outsideNotDesktop += near(shot.pixel(p), desktop, 8) ? 0 : 1;
            } else if (x % 8 == 0 && y % 8 == 0) {
                ++samples;
                matching += near(shot.pixel(p), background.pixel(x, y), 24) ? 1 : 0;
            }
        }
    }
    const double share = samples > 0 ? 100.0 * matching / samples : 0.0;
    std::printf("window at %d %d\n", origin.x(), origin.y());
    std::printf("outside the rounded shape: %d pixels, %d not showing the desktop\n", outside,
                outsideNotDesktop);
    std::printf("inside: %d of %d samples match the skin (%.1f%%)\n", matching, samples, share);
    const bool ok = outside > 0 && outsideNotDesktop == 0 && share >= 90.0;
    std::printf("%s\n", ok ? "probe: pass" : "probe: FAIL");
    return ok ? 0 : 1;
}

int checkWaylandPlugin() {
    const QString folder = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms";
    const bool found = QFileInfo::exists(folder + "/libqwayland-generic.so");
    std::printf("%s\n", found ? "wayland plugin found" : "wayland plugin missing");
    return found ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The application object makes Qt find its image format plugins (JPEG for the skin).
    QCoreApplication app(argc, argv);
    if (argc == 2 && std::string_view(argv[1]) == "wayland-plugin") {
        return checkWaylandPlugin();
    }
    if (argc == 6 && std::string_view(argv[1]) == "window") {
        return checkWindow(argv);
    }
    std::fprintf(stderr, "usage: %s window SHOT.png RRGGBB BACKGROUND MASK | wayland-plugin\n",
                 argv[0]);
    return 2;
}
