// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Answers every message box that comes up while it lives: questions with `yes` (else No), the
// others OK, and records their texts.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <set>
#include <string>
#include <vector>

namespace quillmar::testing {

class MessageBoxAnswerer {
public:
    explicit MessageBoxAnswerer(bool yes = true) : yes_(yes) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(5);
    }
    const std::vector<std::string>& texts() const { return texts_; }

private:
    void answer() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr || !box->isVisible() || answered_.count(box) != 0) {
                continue;
            }
            answered_.insert(box);
            texts_.push_back(box->text().toStdString());
            QAbstractButton* button = box->button(yes_ ? QMessageBox::Yes : QMessageBox::No);
            if (button == nullptr) {
                button = box->button(QMessageBox::Ok);
            }
            if (button != nullptr) {
                button->click();
            }
        }
    }

    bool yes_;
    QTimer timer_;
    std::set<QMessageBox*> answered_;
    std::vector<std::string> texts_;
};

}  // namespace quillmar::testing
