// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// quillmar_screen_probe: the eyes of the screenshot test.
//   grab OUT.png                        the whole screen, with the pointer moved out of the way
//   check SHOT.png BACKGROUND X Y TX TY TW TH
//                                       compares the window at (X, Y) with the skin's background
//                                       picture and looks for the connected icon in the tray area
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

namespace {

bool near(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <=
           tolerance;
}

bool orange(const QColor& c) {
    return c.red() > 200 && c.green() > 80 && c.green() < 190 && c.blue() < 90;
}

int grab(const char* out) {
    QScreen* screen = QGuiApplication::primaryScreen();
    QCursor::setPos(screen, screen->geometry().bottomLeft());
    QApplication::processEvents();
    const QPixmap shot = screen->grabWindow(0);
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(out))) {
        std::fprintf(stderr, "probe: cannot grab the screen\n");
        return 1;
    }
    return 0;
}

int check(char** argv) {
    const QImage shot(QString::fromLocal8Bit(argv[2]));
    const QImage back(QString::fromLocal8Bit(argv[3]));
    const int x = std::atoi(argv[4]);
    const int y = std::atoi(argv[5]);
    const QRect tray(std::atoi(argv[6]), std::atoi(argv[7]), std::atoi(argv[8]),
                     std::atoi(argv[9]));
    if (shot.isNull() || back.isNull()) {
        std::fprintf(stderr, "probe: cannot read the pictures\n");
        return 1;
    }
    // The window shows its picture: sample a grid inside the rounded shape.
    int samples = 0;
    int matching = 0;
    for (int dy = 20; dy < back.height() - 20; dy += 16) {
        for (int dx = 20; dx < back.width() - 20; dx += 16) {
            ++samples;
            if (near(shot.pixelColor(x + dx, y + dy), back.pixelColor(dx, dy), 36)) {
                ++matching;
            }
        }
    }
    const double share = samples > 0 ? static_cast<double>(matching) / samples : 0.0;
    std::printf("window: %d of %d samples match the skin (%.1f%%)\n", matching, samples,
                share * 100);
    // The logo mark is orange, the keyboard plate dark, the corners transparent to the desktop.
    const QColor logo = shot.pixelColor(x + 30, y + 24);
    std::printf("logo pixel: %s\n", qPrintable(logo.name()));
    const QColor plate = shot.pixelColor(x + 600, y + 440);
    std::printf("plate pixel: %s\n", qPrintable(plate.name()));
    int trayOrange = 0;
    for (int ty = tray.top(); ty <= tray.bottom(); ++ty) {
        for (int tx = tray.left(); tx <= tray.right(); ++tx) {
            if (orange(shot.pixelColor(tx, ty))) {
                ++trayOrange;
            }
        }
    }
    std::printf("tray: %d orange pixels of the connected icon\n", trayOrange);
    const bool ok = share > 0.9 && orange(logo) && plate.lightness() < 60 && trayOrange >= 20;
    std::printf("%s\n", ok ? "probe: pass" : "probe: FAIL");
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc == 3 && std::string_view(argv[1]) == "grab") {
        return grab(argv[2]);
    }
    if (argc == 10 && std::string_view(argv[1]) == "check") {
        return check(argv);
    }
    std::fprintf(stderr, "usage: %s grab OUT.png | check SHOT.png BACK X Y TX TY TW TH\n", argv[0]);
    return 2;
}
