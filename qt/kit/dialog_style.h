// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The look the two small dialogs share with the main window: the text style of their image
// buttons (face, size and the five colours of normal, hover, pressed, disabled and checked, red in
// the low byte) and the colours of their list and labels, which sit on the dark skin.
#pragma once

#include <QString>

#include "qt/kit/png_button.h"

namespace quillmar {

inline constexpr int kDialogButtonPointSize = 10;
inline constexpr ColorRef kDialogTextNormal = 0xFFFFFF;
inline constexpr ColorRef kDialogTextHover = 0x0082FF;
inline constexpr ColorRef kDialogTextPressed = 0x049BFF;
inline constexpr ColorRef kDialogTextDisabled = 0x7F7F7F;
inline constexpr ColorRef kDialogTextChecked = 0xFF6400;

// Shows the text on the button in the dialogs' text style, centred, with a left inset (room for the
// icon the skin draws at the button's left).
void setDialogButtonText(CPngButton& button, const QString& text, int leftInset);

// Style sheets of the widgets that sit on the skin's dark fields.
QString dialogListStyle();
QString dialogTitleStyle();
QString dialogFieldStyle();

}  // namespace quillmar
