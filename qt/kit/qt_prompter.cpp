// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/qt_prompter.h"

#include <QFileDialog>
#include <QMessageBox>

#include "qt/kit/single_message.h"

namespace quillmar {

void QtPrompter::inform(const std::string& text, bool topmost) {
    const QString message = QString::fromStdString(text);
    // The same message while its box is open (a nested event loop runs under it): that box is
    // brought to the front, no second one stacks beside it.
    if (raiseOpenMessageBox(message)) {
        return;
    }
    // The box has no title and no icon; topmost keeps it above other windows.
    QMessageBox box(QMessageBox::NoIcon, QString(), message, QMessageBox::Ok, parent_);
    if (topmost) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    // The box is registered before exec, so a repeat of this message during its nested loop raises
    // it instead of stacking a second box.
    trackMessageBox(box);
    box.exec();
}

bool QtPrompter::askYesNo(const std::string& text) {
    QMessageBox box(QMessageBox::Question, QString(), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    // No is preselected, so Enter alone never answers yes.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

Prompter::Answer QtPrompter::askYesNoCancel(const std::string& text) {
    QMessageBox box(QMessageBox::Question, QString(), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
    box.setDefaultButton(QMessageBox::Cancel);
    // Any result other than Yes or No, such as closing the box, counts as Cancel, which is also
    // preselected.
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

std::optional<std::filesystem::path> QtPrompter::chooseFileToOpen(const std::string& filter) {
    const QString file =
        QFileDialog::getOpenFileName(parent_, QString(), QString(), QString::fromStdString(filter));
    // The dialog gives an empty string when the user cancels, reported here as no path.
    if (file.isEmpty()) {
        return std::nullopt;
    }
    // toStdString converts to UTF-8 before the path is built.
    return std::filesystem::path(file.toStdString());
}

std::optional<std::filesystem::path> QtPrompter::chooseFileToSave(const std::string& filter,
                                                                  const std::string& defaultName) {
    // The default name goes in as the dialog's starting file; an empty result again means
    // cancelled.
    const QString file = QFileDialog::getSaveFileName(
        parent_, QString(), QString::fromStdString(defaultName), QString::fromStdString(filter));
    if (file.isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(file.toStdString());
}

}  // namespace quillmar
