// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// quillmar-icon-generator OUTPUT_FOLDER: writes the program's application icon, the connected
// keyboard of the tray, as OUTPUT_FOLDER/hicolor/<N>x<N>/apps/quillmar.png for the sizes that
// menus, docks and software centres ask icon themes for. Run at build time.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "tools/skin_art.h"

namespace {

constexpr int kConnectedIcon = 141;
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    bool failed = false;
    for (const int size : kSizes) {
        const QString folder = out + QStringLiteral("/hicolor/%1x%1/apps").arg(size);
        const QString file = folder + QStringLiteral("/quillmar.png");
        if (!QDir().mkpath(folder) ||
            !quillmar::skin::renderTrayIcon(kConnectedIcon, size).save(file, "PNG")) {
            std::fprintf(stderr, "icon generator: cannot write %s\n", qPrintable(file));
            failed = true;
        }
    }
    return failed ? 1 : 0;
}
