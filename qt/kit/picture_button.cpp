// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/picture_button.h"

#include "qt/kit/keyboard_focus.h"

#include <QPainter>

namespace quillmar {

CPictureButton::CPictureButton(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    // The accessibility interface toggles a check box without a click: the state goes back to
    // what the program set, and the toggle is reported as the click it stands for.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (settingState_) {
            return;
        }
        settingState_ = true;
        setChecked(!on);
        settingState_ = false;
        click();
    });
}

void CPictureButton::setPicture(const QPixmap* picture) {
    if (picture != picture_) {
        picture_ = picture;
        update();
    }
}

void CPictureButton::setOn(bool on) {
    if (on != isChecked()) {
        settingState_ = true;
        setChecked(on);
        settingState_ = false;
    }
}

QSize CPictureButton::sizeHint() const {
    return picture_ != nullptr ? picture_->size() : QSize(16, 16);
}

void CPictureButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (picture_ != nullptr && !picture_->isNull()) {
        painter.drawPixmap(QPoint(0, 0), *picture_);
    }
    if (showsFocusRing(*this)) {
        drawFocusRing(painter, rect());
    }
}

}  // namespace quillmar
