// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/key_assignment/composite_screen_keyboard.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace quillmar {

QStringList knownScreenKeyboards() {
    // Programs that show a keyboard window when started. Keyboards that run as a session service
    // and show themselves on request (squeekboard, the desktops' own) are not started this way.
    return {QStringLiteral("onboard"), QStringLiteral("florence"),
            QStringLiteral("matchbox-keyboard"), QStringLiteral("xvkbd")};
}

QString findScreenKeyboard() {
    for (const QString& name : knownScreenKeyboards()) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty() && QFileInfo(path).isAbsolute()) {
            return path;
        }
    }
    return {};
}

bool startScreenKeyboard(const QString& absolutePath) {
    if (absolutePath.isEmpty() || !QFileInfo(absolutePath).isAbsolute()) {
        return false;
    }
    return QProcess::startDetached(absolutePath, {});
}

}  // namespace quillmar
