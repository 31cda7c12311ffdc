// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/dialog_prompter.h"

#include <QApplication>
#include <QMessageBox>

#include "qt/kit/single_message.h"

namespace quillmar {

void DialogPrompter::inform(const std::string& text, bool topmost) {
    // The same message while its box is open raises that box; no second one stacks.
    if (raiseOpenMessageBox(QString::fromStdString(text))) {
        return;
    }
    QWidget* owner = QApplication::activeModalWidget();
    if (owner == nullptr) {
        owner = fallback_.data();
    }
    auto* box = new QMessageBox(QMessageBox::NoIcon, QString(), QString::fromStdString(text),
                                QMessageBox::Ok, owner);
    box->setAttribute(Qt::WA_DeleteOnClose, true);
    box->setObjectName(QStringLiteral("message_box"));
    if (topmost) {
        box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    box->setWindowModality(Qt::ApplicationModal);
    trackMessageBox(*box);
    box->show();
}

}  // namespace quillmar
