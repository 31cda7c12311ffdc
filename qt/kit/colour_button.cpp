// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/colour_button.h"

#include <QFrame>
#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace quillmar {
namespace {

// Fixed colours, not the skin's, for the panel and its "other" button.
constexpr const char* kPopupStyle =
    "QFrame#colour_popup { background: #1B1E24; border: 1px solid #3A3F4A; }"
    "QPushButton { color: #E8EBF0; background: #262A32; border: 1px solid #3A3F4A;"
    " border-radius: 3px; padding: 3px 8px; }"
    "QPushButton:hover { border-color: #FF8200; }"
    "QPushButton[keyboardFocus=\"true\"] { border: 2px solid #FF8200; }";

// QColor::name() gives #RRGGBB text for the swatch's background.
QString swatchStyle(const QColor& colour) {
    return QStringLiteral(
               "QToolButton { background: %1; border: 1px solid #3A3F4A; border-radius: 3px; }"
               "QToolButton:hover, QToolButton[keyboardFocus=\"true\"] { border: 2px solid "
               "#FF8200; }")
        .arg(colour.name());
}

}  // namespace

// Takes focus by Tab only, not by click. Every click opens the panel.
CColourButton::CColourButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] { openPopup(); });
}

// Closes an open panel before the button goes away.
CColourButton::~CColourButton() {
    closePopup();
}

// An equal colour skips the repaint.
void CColourButton::setColour(const QColor& colour) {
    if (colour != colour_) {
        colour_ = colour;
        update();
    }
}

void CColourButton::setSwatches(std::vector<ColourSwatch> swatches) {
    swatches_ = std::move(swatches);
}

// Any open panel is closed first, so at most one exists. With WA_DeleteOnClose the panel deletes
// itself once closed, including when a click outside closes the popup, and the QPointer popup_
// then reads null.
void CColourButton::openPopup() {
    closePopup();
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(QStringLiteral("colour_popup"));
    popup->setAttribute(Qt::WA_DeleteOnClose, true);
    popup->setStyleSheet(QString::fromUtf8(kPopupStyle));
    popup->setAccessibleName(accessibleName());
    auto* grid = new QGridLayout(popup);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(4);
    // Swatches sit in one row, one column each. The "other" button spans them all on the row
    // below; with no swatches it still spans one column.
    const int columns = static_cast<int>(std::max<std::size_t>(swatches_.size(), 1));
    QWidget* first = nullptr;
    for (std::size_t i = 0; i < swatches_.size(); ++i) {
        const ColourSwatch& swatch = swatches_[i];
        auto* button = new QToolButton(popup);
        button->setObjectName(QStringLiteral("colour_swatch_%1").arg(i));
        button->setFixedSize(22, 22);
        button->setStyleSheet(swatchStyle(swatch.colour));
        button->setAccessibleName(swatch.name);
        button->setToolTip(swatch.name);
        button->setFocusPolicy(Qt::StrongFocus);
        const QColor colour = swatch.colour;
        // The colour is captured by value, so a later setSwatches does not change what this swatch
        // picks.
        connect(button, &QToolButton::clicked, this, [this, colour] { pick(colour); });
        grid->addWidget(button, 0, static_cast<int>(i));
        if (first == nullptr) {
            first = button;
        }
    }
    auto* other = new QPushButton(otherText_, popup);
    other->setObjectName(QStringLiteral("colour_other"));
    other->setAccessibleName(otherText_);
    connect(other, &QPushButton::clicked, this, [this] { pickOther(); });
    grid->addWidget(other, 1, 0, 1, columns);
    popup_ = popup;
    popup->adjustSize();
    // Placed just below the button's bottom-left corner. Focus goes to the first swatch so the
    // keyboard works at once.
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    if (first != nullptr) {
        first->setFocus(Qt::PopupFocusReason);
    }
}

void CColourButton::closePopup() {
    if (popup_) {
        popup_->close();
        popup_ = nullptr;
    }
}

// The shown colour does not change here: the handler reports the pick, and the button shows only
// what setColour is then given.
void CColourButton::pick(const QColor& colour) {
    closePopup();
    if (picked_) {
        picked_(colour);
    }
}

// The panel closes before the chooser runs. Only a present, valid colour is reported, and only
// when a pick handler is set.
void CColourButton::pickOther() {
    closePopup();
    if (!chooseOther_) {
        return;
    }
    const std::optional<QColor> chosen = chooseOther_(colour_);
    if (chosen && chosen->isValid() && picked_) {
        picked_(*chosen);
    }
}

void CColourButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The half-pixel inset puts the 1-pixel pen on pixel centres. The frame turns orange while
    // focused or hovered.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QColor(hasFocus() || underMouse() ? 0xFF8200 : 0x3A3F4A));
    painter.setBrush(QColor(0x15, 0x17, 0x1C));
    painter.drawRoundedRect(frame, 4, 4);
    // The colour, and a small arrow that says a panel opens.
    const QRectF swatch(4, 4, width() - 20, height() - 8);
    painter.setPen(QColor(0x3A, 0x3F, 0x4A));
    painter.setBrush(colour_);
    painter.drawRoundedRect(swatch, 2, 2);
    const qreal x = width() - 12;
    const qreal y = height() / 2.0 - 2;
    QPolygonF arrow;
    arrow << QPointF(x, y) << QPointF(x + 7, y) << QPointF(x + 3.5, y + 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xC9, 0xCE, 0xD8));
    painter.drawPolygon(arrow);
}

}  // namespace quillmar
