// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/key_assignment/composite_style.h"

#include "qt/kit/skin_placement.h"

namespace quillmar {

// The size is set as a fractional point size; the weight is always normal, whatever size is asked
// for.
QFont compositeFont(double points) {
    QFont font(QString::fromLatin1(kCompositeFace));
    font.setPointSizeF(points);
    font.setWeight(QFont::Normal);
    return font;
}

QLabel* makeCompositeLabel(CBaseDialog& dialog, int id, const char* skinKey, double points,
                           const std::filesystem::path& skinFile) {
    // The dialog is the parent and owns the label; it is registered under id like the other
    // controls.
    auto* label = new QLabel(&dialog);
    dialog.registerControl(id, label);
    // The attribute and the transparent background together let the skin picture show behind the
    // text.
    label->setAttribute(Qt::WA_TranslucentBackground, true);
    label->setStyleSheet(QStringLiteral("QLabel { color: #E4E4E4; background: transparent; }"));
    label->setFont(compositeFont(points));
    placeControl(*label, skinFile, kButtonInfoSection, skinKey);
    return label;
}

void setCompositeTextStyle(CPngButton& button, int pointSize) {
    // The face and the five colours are passed in the order normal, hover, pressed, disabled,
    // checked, with the text centred.
    button.setTextStyle(true, pointSize, QString::fromLatin1(kCompositeFace), kCompositeTextNormal,
                        kCompositeTextHover, kCompositeTextPressed, kCompositeTextDisabled,
                        kCompositeTextChecked, kTextCentred);
}

}  // namespace quillmar
