// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/single_message.h"

#include <QPointer>
#include <vector>

namespace quillmar {
namespace {

// One process-wide list of boxes. A QPointer turns null when its box is destroyed, which
// WA_DeleteOnClose does on close.
std::vector<QPointer<QMessageBox>>& trackedBoxes() {
    static std::vector<QPointer<QMessageBox>> boxes;
    return boxes;
}

}  // namespace

QMessageBox* openMessageBox(const QString& text) {
    auto& boxes = trackedBoxes();
    // Dropping the null entries first makes the box-> dereference below valid and keeps the list
    // from growing with every box shown.
    std::erase_if(boxes, [](const QPointer<QMessageBox>& box) { return box.isNull(); });
    for (const QPointer<QMessageBox>& box : boxes) {
        // Only visible boxes count, and the text must match exactly; a tracked box that is hidden
        // but alive does not stop a new one.
        if (box->isVisible() && box->text() == text) {
            return box.data();
        }
    }
    return nullptr;
}

void trackMessageBox(QMessageBox& box) {
    trackedBoxes().emplace_back(&box);
}

bool raiseOpenMessageBox(const QString& text) {
    QMessageBox* box = openMessageBox(text);
    if (box == nullptr) {
        return false;
    }
    box->raise();
    box->activateWindow();
    return true;
}

QMessageBox* showMessageLater(const QString& text, QWidget* parent) {
    if (QMessageBox* open = openMessageBox(text); open != nullptr) {
        open->raise();
        open->activateWindow();
        return open;
    }
    // open() below shows the box window-modal and returns at once, unlike exec(); WA_DeleteOnClose
    // frees it on close, which nulls its tracked pointer.
    auto* box = new QMessageBox(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose, true);
    box->setObjectName(QStringLiteral("message_box"));
    trackMessageBox(*box);
    box->open();
    return box;
}

}  // namespace quillmar
