// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/dialog_titles.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>

namespace quillmar {
namespace {

class DialogTitles : public QObject {
public:
    DialogTitles(QApplication& application, QString title)
        : QObject(&application), title_(std::move(title)) {
        application.installEventFilter(this);
    }

    void setTitle(const QString& title) { title_ = title; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The check runs on every Show, but only a top-level dialog with an empty title is
        // changed. A title the dialog set itself is kept.
        if (event->type() == QEvent::Show) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog != nullptr && dialog->isWindow() && dialog->windowTitle().isEmpty()) {
                dialog->setWindowTitle(title_);
            }
        }
        // The event is always passed on; the filter only adds a title.
        return QObject::eventFilter(watched, event);
    }

private:
    QString title_;
};

}  // namespace

void installDialogTitles(QApplication& application, const QString& title) {
    // A later call only changes the title used for later shows. If the filter was destroyed, the
    // QPointer reads null and a new filter is made.
    static QPointer<DialogTitles> titles;
    if (titles == nullptr) {
        titles = new DialogTitles(application, title);  // owned by the application
    } else {
        titles->setTitle(title);
    }
}

}  // namespace quillmar
