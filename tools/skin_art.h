// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Drawing the default skin: whole-window pictures in each look, masks, the lighting panel's small
// pictures and the tray icons. Dark surfaces, an orange accent for hover and press, blue for the
// lit (checked) state, matching the text colours the program uses on its buttons.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include "tools/skin_layout.h"

namespace quillmar::skin {

enum class Look { Normal, Over, Down, Disable, Mark0, Mark1 };

// Pages of the key-assignment dialog, each with its own sheets; None for the other windows.
enum class Page { None, Key, Macro, Media, Function, MacroOnly };

// The whole window as the given look shows it, controls at their own places.
QImage renderWindow(const WindowLayout& layout, Look look, Page page = Page::None);

// White outside the window's rounded shape, black inside.
QImage renderMask(const WindowLayout& layout);

// The arrow sheet of the layer switches.
QImage renderArrowSheet(const WindowLayout& layout);

// Lighting panel pictures.
QImage renderToggle(QSize size, bool on);
enum class Arrow { Left, Right, Up, Down, Spread, Gather };
QImage renderDirection(QSize size, Arrow arrow, bool selected);
QImage renderSwatchChoice(QSize size, QColor colour, bool selected);
QImage renderMulticolour(QSize size, bool on);
QImage renderSliderChannel(QSize size, int position, int maximum, QColor accent);
QImage renderBrush(QSize size, bool baseBrush, bool selected);
QImage renderBusyFrame(QSize size, int frame, int frames);
QImage renderSwatch(QSize size, QColor colour);
// The shape of the web-site button: white transparent.
QImage renderRoundMask(QSize size);

// Tray and window icons: 128 no keyboard, 141 connected, 142 alert.
QImage renderTrayIcon(int number, int size);

}  // namespace quillmar::skin
