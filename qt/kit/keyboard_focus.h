// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the keyboard focus is, shown only to keyboard users: Tab, Shift+Tab, the arrows, Home,
// End and the page keys put the application in keyboard mode, a mouse press (or a touch) takes it
// out. In keyboard mode the focused control shows a ring in the skin's accent colour: the skin's
// own painters draw it with drawFocusRing, and the widgets drawn by a style sheet get the dynamic
// property "keyboardFocus" (true) for their "[keyboardFocus=\"true\"]" rules. The mode is kept in
// each window's Qt::WA_KeyboardFocusChange, so Qt's styles agree.
#pragma once

#include <QColor>

class QApplication;
class QKeyEvent;
class QPainter;
class QRect;
class QWidget;

namespace quillmar {

inline constexpr const char* kKeyboardFocusProperty = "keyboardFocus";

// Installs the tracking once; the ring in this colour.
void installKeyboardFocusTracking(QApplication& application, const QColor& ringColour);

// Whether a key press moves the keyboard focus (and so shows where it went).
bool isFocusNavigationKey(const QKeyEvent& event);

// The widget has the focus and its window is in keyboard mode.
bool showsFocusRing(const QWidget& widget);

// A 2-pixel ring just inside `area`, with rounded corners, in the ring colour.
void drawFocusRing(QPainter& painter, const QRect& area);

QColor focusRingColour();

}  // namespace quillmar
