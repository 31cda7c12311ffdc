// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace quillmar {
namespace {

std::unique_ptr<QTranslator>& installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

}  // namespace

bool applyQtLanguage(int languageIndex) {
    std::unique_ptr<QTranslator>& current = installed();
    if (current) {
        QCoreApplication::removeTranslator(current.get());
        current.reset();
    }
    if (languageIndex == 1) {
        return true;  // Qt's texts are English already
    }
    auto chinese = std::make_unique<QTranslator>();
    // "qt_zh_CN" gathers the catalogues of Qt's modules (qtbase among them).
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!chinese->load(QStringLiteral("qt_zh_CN"), folder) &&
        !chinese->load(QStringLiteral("qtbase_zh_CN"), folder)) {
        return false;
    }
    QCoreApplication::installTranslator(chinese.get());
    current = std::move(chinese);
    return true;
}

}  // namespace quillmar
