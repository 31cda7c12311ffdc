// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/dialog_style.h"

namespace quillmar {

void setDialogButtonText(CPngButton& button, const QString& text, int leftInset) {
    // The text is set first, then the shared style. The five colours are passed as normal, hover,
    // pressed, disabled and checked.
    button.setText(text);
    button.setTextStyle(true, kDialogButtonPointSize, QStringLiteral("Arial Unicode MS"),
                        kDialogTextNormal, kDialogTextHover, kDialogTextPressed,
                        kDialogTextDisabled, kDialogTextChecked, kTextCentred);
    // Only the left inset is non-zero, so the text is centred in the part of the button right of
    // the inset.
    button.setTextInsets(leftInset, 0, 0, 0);
}

QString dialogListStyle() {
    // The keyboardFocus rule matches the dynamic property from the keyboard focus tracking. It
    // gives the list its accent border only while the application is in keyboard mode.
    return QStringLiteral(
        "QTableWidget { background: #121418; color: #E6E8EB; gridline-color: #2A2E36;"
        " border: none; selection-background-color: #3A2A14; selection-color: #FFFFFF; }"
        "QTableWidget[keyboardFocus=\"true\"] { border: 2px solid #FF8200; }"
        "QHeaderView::section { background: #1A1D23; color: #B8BDC6; border: none;"
        " border-right: 1px solid #2A2E36; border-bottom: 1px solid #2A2E36; padding: 3px; }"
        "QTableWidget::indicator { width: 14px; height: 14px; }"
        "QTableWidget::indicator:unchecked { border: 1px solid #6B717B; background: #1A1D23; }"
        "QTableWidget::indicator:checked { border: 1px solid #FF8200; background: #FF8200; }");
}

QString dialogTitleStyle() {
    return QStringLiteral("QLabel { color: #E6E8EB; font-weight: bold; font-size: 14pt; }");
}

// The transparent background lets the skin picture show behind the label; the padding keeps the
// text off the field's edges.
QString dialogFieldStyle() {
    return QStringLiteral("QLabel { color: #E6E8EB; background: transparent; padding: 0 6px; }");
}

}  // namespace quillmar
