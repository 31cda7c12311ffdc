// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/bitmap_slider.h"

#include "qt/kit/keyboard_focus.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

namespace quillmar {

// Each change of value is passed to the move handler, whether it comes from the mouse, the wheel,
// the keyboard or a screen reader. The one exception is while showPosition runs, because the
// connection is direct and sees showing_ set.
CBitmapSlider::CBitmapSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt clears the area before painting, so pixels the channel picture leaves transparent do not
    // show stale content.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    connect(this, &QAbstractSlider::valueChanged, this, [this](int position) {
        if (!showing_ && moved_) {
            moved_(position);
        }
    });
}

// A value equal to the current one emits nothing, so nothing is reported in that case either.
void CBitmapSlider::showPosition(int position) {
    showing_ = true;
    setValue(position);
    showing_ = false;
}

void CBitmapSlider::setChannel(const QPixmap* picture) {
    if (picture != channel_) {
        channel_ = picture;
        update();
    }
}

// Rounds to the nearest position. Example: width 100, height 20, range 0..10 gives margin 10 and
// travel 80; x=50 gives offset 40, and (400+40)/80 = 5. An x left of the margin gives the minimum.
int CBitmapSlider::positionAt(int x) const {
    const int margin = height() / 2;
    const int travel = std::max(1, width() - 2 * margin);
    const int range = maximum() - minimum();
    const int offset = std::clamp(x - margin, 0, travel);
    return minimum() + (offset * range + travel / 2) / travel;
}

// Range is at least 1, so a slider with minimum equal to maximum does not divide by zero. Example
// from above: position 5 gives 10+5*80/10 = 50.
int CBitmapSlider::xOfPosition(int position) const {
    const int margin = height() / 2;
    const int travel = std::max(1, width() - 2 * margin);
    const int range = std::max(1, maximum() - minimum());
    return margin + (position - minimum()) * travel / range;
}

void CBitmapSlider::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (channel_ != nullptr && !channel_->isNull()) {
        painter.drawPixmap(QPoint(0, 0), *channel_);
    }
    if (showsFocusRing(*this)) {
        drawFocusRing(painter, rect());
    }
}

// Only the left button starts a drag. The press itself already moves the thumb to the clicked
// position.
void CBitmapSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    dragging_ = true;
    setSliderDown(true);
    setValue(positionAt(event->position().toPoint().x()));
    event->accept();
}

void CBitmapSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        event->ignore();
        return;
    }
    setValue(positionAt(event->position().toPoint().x()));
    event->accept();
}

void CBitmapSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_) {
        event->ignore();
        return;
    }
    dragging_ = false;
    setSliderDown(false);
    event->accept();
}

// The event is accepted even without a rule, so the wheel never scrolls a parent.
void CBitmapSlider::wheelEvent(QWheelEvent* event) {
    if (wheelRule_) {
        setValue(wheelRule_(value(), event->angleDelta().y()));
    }
    event->accept();
}

}  // namespace quillmar
