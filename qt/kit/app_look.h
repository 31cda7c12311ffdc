// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one look of everything the program shows besides its skinned windows: message boxes,
// questions, file and colour dialogs, menus, in-table editors and the About box take the skin's
// dark colours. Applied once, to the whole application, before the first window opens, so a
// dialog or menu made anywhere later wears it too.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <filesystem>

#include "config/skin_colours.h"

class QApplication;

namespace quillmar {

QColor qColour(Rgb colour);

// The Fusion palette in the skin's colours (active, inactive and disabled groups).
QPalette skinPalette(const SkinColours& colours);

// What a palette cannot say: menu frames and separators, tooltips, push buttons' hover, press
// and keyboard focus (without the old-style icons on dialog buttons), item views' keyboard focus.
QString skinStyleSheet(const SkinColours& colours);

// Fusion style, the palette and the style sheet for the whole application, the colours read from
// the skin file; also the keyboard focus tracking (keyboard_focus.h) and the window icon.
void applySkinLook(QApplication& application, const SkinColours& colours, const QString& iconFile);

}  // namespace quillmar
