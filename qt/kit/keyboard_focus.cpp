// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/keyboard_focus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QWidget>

namespace quillmar {
namespace {

// The colour lives at file scope, so installKeyboardFocusTracking() can set it and drawFocusRing()
// and focusRingColour() can read it. Until the first install it is this orange.
QColor ringColour(0xFF, 0x82, 0x00);

// Follows the input that moves the focus and marks the focused widget.
class KeyboardFocusTracker : public QObject {
public:
    explicit KeyboardFocusTracker(QApplication& application) : QObject(&application) {
        // As an application filter it sees every key and pointer press of every widget before that
        // widget does.
        application.installEventFilter(this);
        connect(&application, &QApplication::focusChanged, this,
                [this](QWidget* old, QWidget* now) { onFocusChanged(old, now); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
                // Only the navigation keys enter keyboard mode; typing text leaves the mode as it
                // is.
                if (isFocusNavigationKey(*static_cast<QKeyEvent*>(event))) {
                    setKeyboardMode(true);
                }
                break;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::TouchBegin:
            case QEvent::TabletPress:
                // Any mouse, touch or tablet press leaves keyboard mode.
                setKeyboardMode(false);
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void setKeyboardMode(bool on) {
        // The early return limits restyling to real mode changes, so held arrow keys do not
        // repolish the focused widget again and again.
        if (on == keyboardMode_) {
            return;
        }
        keyboardMode_ = on;
        // Every top-level window gets the mode, so showsFocusRing() agrees everywhere. A window
        // that later gets the focus is brought up to date in onFocusChanged().
        for (QWidget* window : QApplication::topLevelWidgets()) {
            window->setAttribute(Qt::WA_KeyboardFocusChange, on);
        }
        mark(QApplication::focusWidget(), on);
    }

    void onFocusChanged(QWidget* old, QWidget* now) {
        // The widget losing focus is always unmarked. The one gaining it is marked by the current
        // mode, and its window's attribute is refreshed.
        mark(old, false);
        if (now != nullptr) {
            now->window()->setAttribute(Qt::WA_KeyboardFocusChange, keyboardMode_);
            mark(now, keyboardMode_);
        }
    }

    // Sets the property and repaints, restyling the widget when a style sheet may use it.
    static void mark(QWidget* widget, bool on) {
        if (widget == nullptr) {
            return;
        }
        // Repolishing runs only when the property changes, since style sheet property selectors
        // are applied at polish time. update() always runs so custom painters redraw or clear
        // their ring.
        if (widget->property(kKeyboardFocusProperty).toBool() != on) {
            widget->setProperty(kKeyboardFocusProperty, on);
            widget->style()->unpolish(widget);
            widget->style()->polish(widget);
        }
        widget->update();
    }

    bool keyboardMode_ = false;
};

}  // namespace

void installKeyboardFocusTracking(QApplication& application, const QColor& colour) {
    // The colour is replaced on every call, but only one tracker is ever created while it lives.
    ringColour = colour;
    static QPointer<KeyboardFocusTracker> tracker;
    if (tracker == nullptr) {
        tracker = new KeyboardFocusTracker(application);  // owned by the application
    }
}

bool isFocusNavigationKey(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

bool showsFocusRing(const QWidget& widget) {
    // Both conditions are needed: a widget keeps the focus after a mouse press, but its window
    // then leaves keyboard mode.
    return widget.hasFocus() && widget.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void drawFocusRing(QPainter& painter, const QRect& area) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(ringColour, 2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The 2-pixel pen is centred on the path, so insetting by 1 keeps it inside. For a 100×30 area
    // the path is 98×28 at (1,1), and the stroke covers x 0 to 2 on the left.
    painter.drawRoundedRect(QRectF(area).adjusted(1, 1, -1, -1), 3, 3);
    painter.restore();
}

QColor focusRingColour() {
    return ringColour;
}

}  // namespace quillmar
