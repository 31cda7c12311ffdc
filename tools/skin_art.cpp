// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/skin_art.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillmar::skin {
namespace {

// Palette.
const QColor kWindowTop(0x15, 0x17, 0x1C);
// Also the fill of the whole window image in renderWindow, so any pixel the rounded chrome does
// not cover keeps this colour; renderMask marks those same corner pixels white.
const QColor kWindowBottom(0x0D, 0x0E, 0x11);
const QColor kWindowBorder(0x2C, 0x30, 0x38);
const QColor kPlate(0x18, 0x1B, 0x21);
const QColor kPlateBorder(0x27, 0x2B, 0x33);
const QColor kCapTop(0x2D, 0x31, 0x3A);
const QColor kCapBottom(0x24, 0x27, 0x2E);
const QColor kCapBorder(0x38, 0x3D, 0x47);
const QColor kCapEdge(0x12, 0x14, 0x18);
const QColor kLegend(0xD6, 0xDA, 0xE1);
const QColor kSubLegend(0x8C, 0x93, 0x9F);
// Hover borders, the logo and the tray icon body use this orange; several glows and gradients
// below repeat its three channels with their own alpha instead of using the constant.
const QColor kAccent(0xFF, 0x82, 0x00);
const QColor kAccentLight(0xFF, 0xB1, 0x4D);
// The lit bar drawn along the bottom of keycaps and pills in the Disable look.
const QColor kLit(0x2F, 0x7B, 0xFF);
const QColor kLitLegend(0x8F, 0xB8, 0xFF);
const QColor kMuted(0x7C, 0x82, 0x8D);
const QColor kText(0xE8, 0xEB, 0xF0);

// QFont substitutes another family when this one is not installed, so text widths, and with them
// the shrinking in fittedText, can differ between machines.
const QString kFace = QStringLiteral("DejaVu Sans");

// Sizes are set in pixels rather than points, so a legend takes the same number of image pixels
// whatever the screen's resolution.
QFont font(int pixelSize, bool bold = false) {
    QFont f(kFace);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// Shrinks the rectangle by d on every side; a negative d grows it, as drawDialogDecor does with
// -2.5. With d = 0.5, QRect(10, 10, 20, 20) becomes QRectF(10.5, 10.5, 19, 19), which puts a
// one-pixel pen on pixel centres so the outline stays sharp.
QRectF inner(const QRect& r, double d) {
    return QRectF(r).adjusted(d, d, -d, -d);
}

// An invalid border colour, such as a default QColor(), means no outline. The pen and brush stay
// set on the painter afterwards, so later drawing inherits them unless it sets its own.
void roundedFill(QPainter& p, const QRectF& r, double radius, const QBrush& fill,
                 const QColor& border, double borderWidth = 1.0) {
    p.setPen(border.isValid() ? QPen(border, borderWidth) : Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
}

// The gradient runs from the top edge of r to its bottom edge, so each shape gets its full colour
// range whatever its height or position in the image.
QLinearGradient vertical(const QRectF& r, const QColor& top, const QColor& bottom) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// Fits the text into the width by shrinking the font, then draws it.
void fittedText(QPainter& p, const QRectF& r, int flags, const QString& text, int pixelSize,
                bool bold = false) {
    // Shrinks one pixel at a time while the text is wider than the rectangle less a 4-pixel
    // margin, and stops at 7 px even if it is still too wide. For example, a 12 px start with a 60
    // px advance in a 50 px rectangle keeps shrinking until the advance is at most 46. The size is
    // a local copy, so the caller's value is untouched.
    QFont f = font(pixelSize, bold);
    while (pixelSize > 7 && QFontMetrics(f).horizontalAdvance(text) > r.width() - 4) {
        f.setPixelSize(--pixelSize);
    }
    p.setFont(f);
    p.drawText(r, flags, text);
}

// Keycaps ----------------------------------------------------------------------------------

void drawKeycap(QPainter& p, const Control& c, Look look) {
    // Inset by half a pixel so the 1-pixel border falls on pixel centres. G keys keep their own
    // legend colour in the Normal look and get a smaller centred font further down.
    const QRectF r = QRectF(c.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool special = c.kind == Kind::GKey;
    QColor top = kCapTop;
    QColor bottom = kCapBottom;
    QColor border = kCapBorder;
    QColor legend = special ? kAccentLight : kLegend;
    QColor sub = kSubLegend;
    // The Down look sets lift and clears edge, so the face moves 1.5 px down and loses its dark
    // lip, which makes the cap look pressed.
    double lift = 0;
    bool edge = true;
    switch (look) {
        case Look::Normal:
            break;
        case Look::Over:
            top = QColor(0x3A, 0x3F, 0x4B);
            bottom = QColor(0x30, 0x34, 0x3E);
            border = kAccent;
            legend = Qt::white;
            sub = QColor(0xC4, 0xC9, 0xD2);
            break;
        case Look::Down:
            top = QColor(0x4A, 0x2B, 0x0C);
            bottom = QColor(0x3A, 0x22, 0x0A);
            border = kAccentLight;
            legend = kAccentLight;
            sub = QColor(0xC9, 0x8A, 0x45);
            lift = 1.5;
            edge = false;
            break;
        // The Disable look draws a blue keycap and adds the lit bar below, not a greyed-out one.
        case Look::Disable:
            top = QColor(0x22, 0x36, 0x5C);
            bottom = QColor(0x1B, 0x2A, 0x49);
            border = QColor(0x2F, 0x55, 0x9C);
            legend = kLitLegend;
            sub = QColor(0x6D, 0x8C, 0xC4);
            break;
        // Mark0 and Mark1 only ever reach keys, because drawControl turns them into Normal for
        // every other kind.
        case Look::Mark0:
            top = QColor(0x1D, 0x20, 0x26);
            bottom = QColor(0x1A, 0x1C, 0x21);
            border = QColor(0x2A, 0x2E, 0x36);
            legend = kMuted;
            sub = QColor(0x5B, 0x61, 0x6B);
            break;
        case Look::Mark1:
            top = QColor(0x1F, 0x6B, 0xFF);
            bottom = QColor(0x15, 0x52, 0xD6);
            border = QColor(0x7F, 0xAE, 0xFF);
            legend = Qt::white;
            sub = QColor(0xD5, 0xE3, 0xFF);
            break;
    }
    // Antialiasing is turned on here and never turned off again, so the painter keeps it for the
    // controls drawn after this one.
    p.setRenderHint(QPainter::Antialiasing, true);
    if (edge) {
        roundedFill(p, r, 5, kCapEdge, QColor());
    }
    // With the edge shown, the face stops 3 px above the bottom of r, so the kCapEdge fill drawn
    // first shows as a dark 3-pixel lip under the face; in the Down look the face instead fills r
    // from 1.5 px down.
    const QRectF face = r.adjusted(0, lift, 0, edge ? -3 : 0);
    roundedFill(p, face, 5, vertical(face, top, bottom), border);
    if (look == Look::Disable) {
        // The lit bar of an assigned key.
        p.setPen(Qt::NoPen);
        p.setBrush(kLit);
        // The bar starts 6 px in from each side and 5 px above the face's bottom, and is 2.5 px
        // tall.
        p.drawRoundedRect(QRectF(face.left() + 6, face.bottom() - 5, face.width() - 12, 2.5), 1.2,
                          1.2);
    }
    if (look == Look::Over) {
        // A translucent 3-pixel pen one pixel outside the face, so the glow spills slightly past
        // the keycap onto its surroundings.
        QPen glow(QColor(0xFF, 0x82, 0x00, 70), 3);
        p.setPen(glow);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(face.adjusted(-1, -1, 1, 1), 6, 6);
    }
    p.setPen(legend);
    // The legend area is the face inset by 6 px on the left, 3 on top, 5 on the right and 6 at the
    // bottom.
    const QRectF text = face.adjusted(6, 3, -5, -6);
    if (!c.subLegend.isEmpty()) {
        // A one-character legend with a longer sub-legend is treated as a number pad key: "7" over
        // "Home" puts the 7 at the top in 13 px and Home at the bottom in 8 px. In the other
        // branch, "1" with "!" puts the 1 at the bottom in 12 px and the ! on top in 11 px.
        const bool pad = c.legend.size() == 1 && c.subLegend.size() > 1;
        if (pad) {
            // Number pad: number on top, navigation below.
            fittedText(p, text, Qt::AlignLeft | Qt::AlignTop, c.legend, 13, true);
            p.setPen(sub);
            fittedText(p, text, Qt::AlignLeft | Qt::AlignBottom, c.subLegend, 8);
        } else {
            fittedText(p, text, Qt::AlignLeft | Qt::AlignBottom, c.legend, 12, true);
            p.setPen(sub);
            fittedText(p, text, Qt::AlignLeft | Qt::AlignTop, c.subLegend, 11);
        }
    } else if (c.legend.size() <= 3) {
        // Short legends are centred: G keys use 11 px, three-character legends 12 px and shorter
        // ones 14 px, so "A" gets 14 and "Esc" gets 12. Longer legends such as "Backspace" go to
        // the bottom left at 10 px and shrink to fit.
        fittedText(p, face.adjusted(3, 2, -3, -2), Qt::AlignCenter, c.legend,
                   special ? 11 : (c.legend.size() == 3 ? 12 : 14), true);
    } else {
        fittedText(p, text, Qt::AlignLeft | Qt::AlignBottom, c.legend, 10);
    }
}

// Icons ----------------------------------------------------------------------------------

void drawIcon(QPainter& p, Icon icon, const QRectF& box, const QColor& colour) {
    // Saving and restoring keeps the pen, brush and font set inside from reaching the caller; a
    // pen the caller set before the call is replaced inside.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QPointF c = box.center();
    // Coordinates passed to line are in units of s around the centre, and s is 32% of the shorter
    // side, so ±1 reaches 32% of it from the centre. In a 20 by 20 box, s is 6.4, and Minimize's
    // line(-0.8, 0.5, 0.8, 0.5) runs from 5.12 px left to 5.12 px right of the centre, 3.2 px
    // below it.
    const double s = std::min(box.width(), box.height()) * 0.32;
    auto line = [&](double x1, double y1, double x2, double y2) {
        p.drawLine(QPointF(c.x() + x1 * s, c.y() + y1 * s),
                   QPointF(c.x() + x2 * s, c.y() + y2 * s));
    };
    switch (icon) {
        case Icon::Minimize:
            line(-0.8, 0.5, 0.8, 0.5);
            break;
        case Icon::Close:
        case Icon::Cross:
            line(-0.7, -0.7, 0.7, 0.7);
            line(-0.7, 0.7, 0.7, -0.7);
            break;
        case Icon::Help:
            // The glyph size follows the box: in a 20-pixel box, s is 6.4 and the font is 14 px.
            p.setFont(font(static_cast<int>(s * 2.3), true));
            p.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
            break;
        case Icon::Menu:
            line(-0.8, -0.6, 0.8, -0.6);
            line(-0.8, 0, 0.8, 0);
            line(-0.8, 0.6, 0.8, 0.6);
            break;
        case Icon::Globe: {
            // An outer circle, a narrow ellipse as a meridian, and a horizontal line as the
            // equator.
            p.drawEllipse(c, s, s);
            p.drawEllipse(c, s * 0.45, s);
            line(-1, 0, 1, 0);
            break;
        }
        case Icon::Facebook:
            p.setFont(font(static_cast<int>(s * 2.4), true));
            p.drawText(box.adjusted(0, 1, 0, 0), Qt::AlignCenter, QStringLiteral("f"));
            break;
        case Icon::Twitter:
            p.setFont(font(static_cast<int>(s * 2.2), true));
            p.drawText(box, Qt::AlignCenter, QStringLiteral("t"));
            break;
        case Icon::ChevronLeft:
            line(0.3, -0.7, -0.4, 0);
            line(-0.4, 0, 0.3, 0.7);
            break;
        case Icon::ChevronRight:
            line(-0.3, -0.7, 0.4, 0);
            line(0.4, 0, -0.3, 0.7);
            break;
        case Icon::Plus:
            line(-0.7, 0, 0.7, 0);
            line(0, -0.7, 0, 0.7);
            break;
        case Icon::Minus:
            line(-0.7, 0, 0.7, 0);
            break;
        case Icon::Trash:
            line(-0.8, -0.6, 0.8, -0.6);
            line(-0.25, -0.85, 0.25, -0.85);
            p.drawRoundedRect(QRectF(c.x() - 0.55 * s, c.y() - 0.45 * s, 1.1 * s, 1.35 * s), 2, 2);
            break;
        case Icon::Clear:
        case Icon::Eraser:
            p.drawRoundedRect(QRectF(c.x() - 0.8 * s, c.y() - 0.45 * s, 1.6 * s, 0.9 * s), 2, 2);
            line(-0.2, -0.45, -0.2, 0.45);
            break;
        case Icon::Top:
            line(-0.7, -0.8, 0.7, -0.8);
            // Top adds a bar above the arrow and then draws the Up arrow; Bottom does the same
            // below the Down arrow.
            [[fallthrough]];
        case Icon::Up:
            line(-0.6, 0.2, 0, -0.4);
            line(0, -0.4, 0.6, 0.2);
            line(0, -0.4, 0, 0.8);
            break;
        case Icon::Bottom:
            line(-0.7, 0.8, 0.7, 0.8);
            [[fallthrough]];
        case Icon::Down:
            line(-0.6, -0.2, 0, 0.4);
            line(0, 0.4, 0.6, -0.2);
            line(0, 0.4, 0, -0.8);
            break;
        case Icon::Record:
            // The filled dot uses the icon colour as brush; p.restore puts the caller's brush
            // back.
            p.setBrush(colour);
            p.drawEllipse(c, s * 0.6, s * 0.6);
            break;
        case Icon::Keyboard:
            p.drawRoundedRect(QRectF(c.x() - s, c.y() - 0.6 * s, 2 * s, 1.2 * s), 2, 2);
            line(-0.5, 0.25, 0.5, 0.25);
            // The dots fall at -0.6, -0.2, 0.2 and 0.6; the bound of 0.61 instead of 0.6 keeps the
            // fourth one even if the floating-point sum lands a hair above 0.6. Each is a 0.05
            // stroke that the round cap turns into a dot.
            for (double x = -0.6; x <= 0.61; x += 0.4) {
                line(x, -0.2, x + 0.05, -0.2);
            }
            break;
        case Icon::Folder:
            p.drawRoundedRect(QRectF(c.x() - s, c.y() - 0.5 * s, 2 * s, 1.3 * s), 2, 2);
            line(-1, -0.5, -0.9, -0.8);
            line(-0.9, -0.8, -0.2, -0.8);
            line(-0.2, -0.8, 0, -0.5);
            break;
        case Icon::Check:
            line(-0.7, 0, -0.2, 0.5);
            line(-0.2, 0.5, 0.7, -0.5);
            break;
        case Icon::Disk:
            p.drawRoundedRect(QRectF(c.x() - 0.8 * s, c.y() - 0.8 * s, 1.6 * s, 1.6 * s), 2, 2);
            line(-0.4, -0.8, -0.4, -0.3);
            line(-0.4, -0.3, 0.4, -0.3);
            line(0.4, -0.3, 0.4, -0.8);
            break;
        case Icon::Upload:
            line(0, 0.5, 0, -0.7);
            line(-0.5, -0.2, 0, -0.7);
            line(0, -0.7, 0.5, -0.2);
            line(-0.8, 0.8, 0.8, 0.8);
            break;
        case Icon::Download:
            line(0, -0.7, 0, 0.5);
            line(-0.5, 0, 0, 0.5);
            line(0, 0.5, 0.5, 0);
            line(-0.8, 0.8, 0.8, 0.8);
            break;
        // Icon::None draws nothing, which is what lets callers pass any control's icon without
        // checking.
        case Icon::None:
            break;
    }
    p.restore();
}

// Buttons --------------------------------------------------------------------------------

struct PillStyle {
    QColor fill;
    QColor border;
    QColor label;
    QColor bar;  // a bar along the bottom (lit), invalid for none
};

// Disable has two forms: grey when the control greys out, otherwise a blue border with the lit
// bar. The default branch covers Normal and the two mark looks.
PillStyle pillStyle(const Control& c, Look look) {
    switch (look) {
        case Look::Over:
            return {QColor(0x2C, 0x31, 0x3B), kAccent, Qt::white, QColor()};
        case Look::Down:
            return {QColor(0x45, 0x28, 0x0B), kAccentLight, kAccentLight, QColor()};
        case Look::Disable:
            if (c.greyWhenDisabled) {
                return {QColor(0x1A, 0x1C, 0x21), QColor(0x26, 0x29, 0x30), kMuted, QColor()};
            }
            return {QColor(0x17, 0x1E, 0x2C), QColor(0x2F, 0x5E, 0xC8), kLitLegend, kLit};
        default:
            return {QColor(0x23, 0x27, 0x2E), QColor(0x37, 0x3C, 0x46), kLegend, QColor()};
    }
}

void drawPill(QPainter& p, const Control& c, Look look, bool withLabel) {
    p.setRenderHint(QPainter::Antialiasing, true);
    const PillStyle s = pillStyle(c, look);
    const QRectF r = inner(c.rect, 0.5);
    // The fill runs from 12% lighter at the top down to the style's colour at the bottom, so the
    // pill looks raised.
    roundedFill(p, r, 7, vertical(r, s.fill.lighter(112), s.fill), s.border);
    if (s.bar.isValid()) {
        p.setPen(Qt::NoPen);
        p.setBrush(s.bar);
        // The bar starts 10 px in from each side and 4 px above the bottom.
        p.drawRoundedRect(QRectF(r.left() + 10, r.bottom() - 4, r.width() - 20, 2.5), 1, 1);
    }
    // Without a label only the background and its bar are drawn.
    if (!withLabel) {
        return;
    }
    p.setPen(s.label);
    QRectF text = r;
    if (c.icon != Icon::None) {
        // The icon box is a square as tall as the pill, starting 6 px in; the text area then
        // begins 2 px before that square's right edge.
        const QRectF iconBox(r.left() + 6, r.top(), r.height(), r.height());
        drawIcon(p, c.icon, iconBox, s.label);
        text.setLeft(iconBox.right() - 2);
    }
    if (!c.subLegend.isEmpty()) {
        const QFont big = font(13, true);
        const QFont small = font(9);
        // Legend and sub-legend sit side by side, centred as one block of width w = big advance +
        // 3 + small advance. With advances of 40 and 20 and a 100 px text area, w is 63 and x is
        // 18.5 px in. The sub-legend is right-aligned in the same box and 2 px lower.
        const double w = QFontMetrics(big).horizontalAdvance(c.legend) + 3 +
                         QFontMetrics(small).horizontalAdvance(c.subLegend);
        const double x = text.left() + (text.width() - w) / 2;
        p.setFont(big);
        p.drawText(QRectF(x, text.top(), w, text.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   c.legend);
        p.setFont(small);
        // The sub-legend is grey only in the Normal look; every other look uses the label colour.
        p.setPen(look == Look::Normal ? kSubLegend : s.label);
        p.drawText(QRectF(x, text.top() + 2, w, text.height()), Qt::AlignRight | Qt::AlignVCenter,
                   c.subLegend);
    } else {
        fittedText(p, text, Qt::AlignCenter, c.legend, 12, true);
    }
}

// A background shows only on hover or press: red for the close button, and the accent fill for
// other buttons when pressed. In the Normal, Disable and mark looks only the grey icon is drawn.
void drawWindowIcon(QPainter& p, const Control& c, Look look) {
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r = inner(c.rect, 1);
    QColor iconColour(0x9A, 0xA1, 0xAD);
    if (look == Look::Over || look == Look::Down) {
        const bool close = c.icon == Icon::Close;
        QColor fill = close ? QColor(0xE5, 0x48, 0x4D) : QColor(0x2C, 0x31, 0x3B);
        if (look == Look::Down) {
            fill = close ? QColor(0xB8, 0x32, 0x36) : QColor(0x45, 0x28, 0x0B);
        }
        roundedFill(p, r, 6, fill, QColor());
        iconColour = (look == Look::Down && !close) ? kAccentLight : Qt::white;
    }
    drawIcon(p, c.icon, r, iconColour);
}

void drawIconButton(QPainter& p, const Control& c, Look look) {
    p.setRenderHint(QPainter::Antialiasing, true);
    // A control whose Down state serves as disabled is dimmed when pressed. pillStyle gets Normal
    // instead of Disable, so neither the greying nor the lit bar of its Disable branch applies
    // here.
    const bool dim = look == Look::Disable || (look == Look::Down && c.downServesAsDisabled);
    const PillStyle s = pillStyle(c, look == Look::Disable ? Look::Normal : look);
    const QRectF r = inner(c.rect, 0.5);
    const QColor fill = dim ? QColor(0x1A, 0x1C, 0x21) : s.fill;
    const QColor border = dim ? QColor(0x26, 0x29, 0x30) : s.border;
    // Sunken (lighter at the bottom) when pressed; raised otherwise.
    const bool sunken = look == Look::Down && c.downServesAsDisabled;
    // A pressed control whose Down serves as disabled gets the grey fill with the gradient
    // reversed, so it looks sunken; in every other look it stays raised.
    roundedFill(
        p, r, 6,
        sunken ? vertical(r, fill, fill.lighter(112)) : vertical(r, fill.lighter(112), fill),
        border);
    QColor iconColour = dim ? QColor(0x55, 0x5A, 0x63) : s.label;
    // The record mark stays coloured in every look but Disable: red when Normal, accent otherwise,
    // even in the dimmed pressed state.
    if (c.icon == Icon::Record && look != Look::Disable) {
        iconColour = look == Look::Normal ? QColor(0xE5, 0x48, 0x4D) : kAccentLight;
    }
    // A record button wider than twice its height, such as 100 by 24, gets its mark in a 24 by 24
    // square 2 px from the left.
    if (c.icon == Icon::Record && r.width() > 2 * r.height()) {
        // The record button carries a text the program draws: its mark goes to the left.
        drawIcon(p, c.icon, QRectF(r.left() + 2, r.top(), r.height(), r.height()), iconColour);
        return;
    }
    // Other icons get a box at most 1.2 times the height wide, centred: a 40 by 20 button gives a
    // 24-pixel box shifted 8 px right.
    drawIcon(p, c.icon,
             QRectF(r.left(), r.top(), std::min(r.width(), r.height() * 1.2), r.height())
                 .translated((r.width() - std::min(r.width(), r.height() * 1.2)) / 2, 0),
             iconColour);
}

// The lock lights only in the Over look: a radial glow of radius 10 and an orange dot, centred 10
// px below the top. The label takes the area from 17 px down.
void drawLock(QPainter& p, const Control& c, Look look) {
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r = inner(c.rect, 0.5);
    const bool lit = look == Look::Over;
    const QPointF centre(r.center().x(), r.top() + 10);
    if (lit) {
        QRadialGradient glow(centre, 10);
        glow.setColorAt(0, QColor(0xFF, 0x82, 0x00, 150));
        glow.setColorAt(1, QColor(0xFF, 0x82, 0x00, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(centre, 10, 10);
    }
    p.setPen(QPen(lit ? kAccentLight : QColor(0x3A, 0x3F, 0x4A), 1));
    p.setBrush(lit ? kAccent : QColor(0x22, 0x25, 0x2C));
    p.drawEllipse(centre, 4.5, 4.5);
    p.setPen(lit ? QColor(0xFF, 0xD3, 0xA3) : kMuted);
    fittedText(p, QRectF(r.left(), r.top() + 17, r.width(), r.height() - 17), Qt::AlignCenter,
               c.legend, 9);
}

void drawFlipIndicator(QPainter& p, const Control& c, Look look) {
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r = inner(c.rect, 0.5);
    // Lit in the Disable look, which here means the state is on: blue border and light ink.
    const bool lit = look == Look::Disable;
    roundedFill(p, r, r.height() / 2, QColor(0x1C, 0x1F, 0x25),
                lit ? QColor(0x2F, 0x5E, 0xC8) : QColor(0x30, 0x34, 0x3D));
    // A stack of three layers, the top one filled.
    const QColor ink = lit ? kLitLegend : kMuted;
    const QPointF centre = r.center();
    const double halfWidth = 9;
    const double halfHeight = 3.5;
    // Layers are drawn from the bottom one (layer 2, 4 px below the centre) up to the top one (4
    // px above), so each covers the one beneath. The lower two are filled with the background
    // colour to hide the lines under them; only the top one is filled with ink. Each diamond is 18
    // px wide and 7 px tall.
    for (int layer = 2; layer >= 0; --layer) {
        const double y = centre.y() - 4 + layer * 4;
        QPainterPath sheet;
        sheet.moveTo(centre.x(), y - halfHeight);
        sheet.lineTo(centre.x() + halfWidth, y);
        sheet.lineTo(centre.x(), y + halfHeight);
        sheet.lineTo(centre.x() - halfWidth, y);
        sheet.closeSubpath();
        p.setPen(QPen(ink, 1.2));
        p.setBrush(layer == 0 ? ink : QColor(0x1C, 0x1F, 0x25));
        p.drawPath(sheet);
    }
}

// A capsule whose radius is half its height, with the same hover and press colours as the pills;
// Disable keeps the normal fill but takes a blue border and light icon.
void drawFlipSwitch(QPainter& p, const Control& c, Look look) {
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r = inner(c.rect, 0.5);
    QColor fill(0x23, 0x27, 0x2E);
    QColor border(0x37, 0x3C, 0x46);
    QColor icon(0xA8, 0xAE, 0xB8);
    if (look == Look::Over) {
        fill = QColor(0x2C, 0x31, 0x3B);
        border = kAccent;
        icon = Qt::white;
    } else if (look == Look::Down) {
        fill = QColor(0x45, 0x28, 0x0B);
        border = kAccentLight;
        icon = kAccentLight;
    } else if (look == Look::Disable) {
        border = QColor(0x2F, 0x5E, 0xC8);
        icon = kLitLegend;
    }
    roundedFill(p, r, r.height() / 2, fill, border);
    drawIcon(p, c.icon, r, icon);
}

void drawLogo(QPainter& p, const Control& c, Look look) {
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r = QRectF(c.rect);
    // The mark is dimmed in the Disable look and lighter on hover, and the word follows the same
    // looks.
    const QColor mark = look == Look::Over
                            ? kAccentLight
                            : (look == Look::Disable ? QColor(0xB3, 0x5B, 0x00) : kAccent);
    const QColor word =
        look == Look::Over ? kAccentLight : (look == Look::Disable ? kMuted : kText);
    // A quill over a key: the mark.
    const QRectF markBox(r.left() + 2, r.top() + 3, 30, 30);
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    p.drawRoundedRect(markBox, 8, 8);
    // Two cubic curves form one closed quill shape; the pen was set to none above, so it is filled
    // without an outline.
    QPainterPath quill;
    quill.moveTo(markBox.left() + 8, markBox.bottom() - 7);
    quill.cubicTo(markBox.left() + 10, markBox.top() + 12, markBox.left() + 18, markBox.top() + 6,
                  markBox.right() - 6, markBox.top() + 6);
    quill.cubicTo(markBox.right() - 8, markBox.top() + 14, markBox.left() + 16,
                  markBox.bottom() - 10, markBox.left() + 8, markBox.bottom() - 7);
    p.setBrush(QColor(0x14, 0x16, 0x1A));
    p.drawPath(quill);
    p.setPen(word);
    p.setFont(font(19, true));
    p.drawText(QRectF(markBox.right() + 10, r.top(), r.width() - 44, r.height() - 12),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("QUILLMAR"));
}

// Only Over and Down change the colours; the Disable and mark looks draw like Normal.
void drawWebIcon(QPainter& p, const Control& c, Look look) {
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r = inner(c.rect, 1);
    QColor fill(0x1E, 0x21, 0x27);
    QColor icon(0x9A, 0xA1, 0xAD);
    if (look == Look::Over) {
        fill = QColor(0x2C, 0x31, 0x3B);
        icon = kAccent;
    } else if (look == Look::Down) {
        fill = QColor(0x45, 0x28, 0x0B);
        icon = kAccentLight;
    }
    roundedFill(p, r, r.height() / 2, fill, QColor(0x30, 0x34, 0x3D));
    drawIcon(p, c.icon, r, icon);
}

void drawTab(QPainter& p, const Control& c, Look look, bool disabledTab) {
    // The pill is drawn without its label, in the Disable look when the tab is locked out, so
    // pillStyle's Disable branch decides its colours: grey when the control greys out, otherwise
    // blue with the lit bar.
    Control pill = c;
    pill.legend.clear();
    drawPill(p, pill, disabledTab ? Look::Disable : look, false);
    const QRectF r = inner(c.rect, 0.5);
    QColor iconColour =
        look == Look::Normal ? kSubLegend : (look == Look::Over ? Qt::white : kAccentLight);
    if (disabledTab) {
        iconColour = QColor(0x55, 0x5A, 0x63);
    }
    // The icon sits in a square as tall as the tab, 4 px from its left.
    drawIcon(p, c.icon, QRectF(r.left() + 4, r.top(), r.height(), r.height()), iconColour);
}

bool belongsToPage(const Control& c, Page page) {
    // rfind with position 0 tests whether the key starts with FUNC_MACRO_. Such controls show only
    // on the two macro pages, CONTROL_CLEAR and CONTROL_OSK only on the key page, and everything
    // shows when the page is None.
    const bool macroControl = c.key.rfind("FUNC_MACRO_", 0) == 0;
    const bool keyControl = c.key == "CONTROL_CLEAR" || c.key == "CONTROL_OSK";
    if (page == Page::None) {
        return true;
    }
    if (macroControl) {
        return page == Page::Macro || page == Page::MacroOnly;
    }
    if (keyControl) {
        return page == Page::Key;
    }
    return true;
}

void drawPanel(QPainter& p, const Control& c, Page page) {
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r = inner(c.rect, 0.5);
    QColor tint(0x16, 0x19, 0x1F);
    // Panels are drawn before all other controls, so this fill never covers them.
    roundedFill(p, r, 10, tint, kPlateBorder);
    // A faint watermark tells the pages apart.
    Icon icon = Icon::Keyboard;
    if (page == Page::Macro || page == Page::MacroOnly) {
        icon = Icon::Record;
    } else if (page == Page::Media) {
        icon = Icon::Globe;
    } else if (page == Page::Function) {
        icon = Icon::Menu;
    }
    // A 100-pixel watermark 20 px from the right edge and 10 from the bottom, in a colour barely
    // above the panel fill.
    drawIcon(p, icon, QRectF(r.right() - 120, r.bottom() - 110, 100, 100),
             QColor(0x1F, 0x23, 0x2A));
}

void drawControl(QPainter& p, const Control& c, Look look, Page page) {
    if (!belongsToPage(c, page)) {
        return;
    }
    // The mark looks change only the keys.
    Look controlLook = look;
    if ((look == Look::Mark0 || look == Look::Mark1) && c.kind != Kind::Key &&
        c.kind != Kind::GKey) {
        controlLook = Look::Normal;
    }
    switch (c.kind) {
        case Kind::Key:
        case Kind::GKey:
            drawKeycap(p, c, controlLook);
            break;
        case Kind::WindowIcon:
            drawWindowIcon(p, c, controlLook);
            break;
        case Kind::TextButton:
            drawPill(p, c, controlLook, false);
            break;
        case Kind::LabelButton:
            drawPill(p, c, controlLook, true);
            break;
        case Kind::Lock:
            drawLock(p, c, controlLook);
            break;
        case Kind::FlipIndicator:
            drawFlipIndicator(p, c, controlLook);
            break;
        case Kind::FlipSwitch:
            drawFlipSwitch(p, c, controlLook);
            break;
        case Kind::Logo:
            drawLogo(p, c, controlLook);
            break;
        case Kind::WebIcon:
            drawWebIcon(p, c, controlLook);
            break;
        case Kind::Panel:
            drawPanel(p, c, page);
            break;
        case Kind::Tab: {
            // On the macro-only page every tab except CONTROL_MACRO is drawn locked out.
            const bool lockedOut = page == Page::MacroOnly && c.key != "CONTROL_MACRO";
            drawTab(p, c, controlLook, lockedOut);
            break;
        }
        case Kind::IconButton:
            drawIconButton(p, c, controlLook);
            break;
        // Fields and hidden controls are drawn by nothing here; drawDialogDecor draws wells for
        // some fields.
        case Kind::Field:
        case Kind::Hidden:
            break;
    }
}

// Window chrome --------------------------------------------------------------------------

void drawChrome(QPainter& p, const WindowLayout& layout) {
    p.setRenderHint(QPainter::Antialiasing, true);
    // The outline is inset by half a pixel and spans the whole image; pixels outside its rounded
    // corners keep the fill from renderWindow.
    const QRectF r(0.5, 0.5, layout.size.width() - 1, layout.size.height() - 1);
    roundedFill(p, r, layout.radius, vertical(r, kWindowTop, kWindowBottom), kWindowBorder);
    // An accent line under the title.
    QLinearGradient line(QPointF(0, 0), QPointF(layout.size.width(), 0));
    line.setColorAt(0, QColor(0xFF, 0x82, 0x00, 0));
    line.setColorAt(0.2, QColor(0xFF, 0x82, 0x00, 160));
    line.setColorAt(0.8, QColor(0xFF, 0x82, 0x00, 160));
    line.setColorAt(1, QColor(0xFF, 0x82, 0x00, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(line);
    p.drawRect(QRectF(24, 58, layout.size.width() - 48, 1));
}

void drawMainDecor(QPainter& p, const WindowLayout& layout) {
    // Everything but the title is placed at fixed pixel coordinates rather than derived from the
    // layout size.
    const int w = layout.size.width();
    // Title.
    p.setPen(kSubLegend);
    p.setFont(font(12));
    p.drawText(QRectF(0, 14, w, 32), Qt::AlignCenter, QStringLiteral("Tarnel TK7400QX"));
    p.setPen(QColor(0x5B, 0x61, 0x6B));
    p.setFont(font(9));
    // QStringLiteral needs a string literal, so QUILLMAR_VERSION must be defined at build time as
    // one.
    p.drawText(QRectF(222, 30, 160, 14), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("v%1").arg(QStringLiteral(QUILLMAR_VERSION)));
    // The keyboard plate.
    const QRectF plate(24.5, 116.5, 1035, 334);
    roundedFill(p, plate, 12, kPlate, kPlateBorder);
    p.setPen(QColor(0x5B, 0x61, 0x6B));
    p.setFont(font(9, true));
    p.drawText(QRectF(520, 134, 520, 20), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("TK7400QX"));
    // The lighting panel with its three groups.
    const QRectF panel(24.5, 462.5, 1035, 136);
    roundedFill(p, panel, 12, QColor(0x15, 0x18, 0x1D), kPlateBorder);
    p.setPen(QPen(QColor(0x25, 0x29, 0x31), 1));
    p.drawLine(QPointF(326.5, 476), QPointF(326.5, 586));
    p.drawLine(QPointF(686.5, 476), QPointF(686.5, 586));
    // Channel grooves where the sliders sit.
    for (const char* key : {"CONTROL_LightSlider", "CONTROL_SpeedSlider"}) {
        // Each groove is drawn only when the layout has that slider, and reaches 6 px less at the
        // top and at the bottom than the slider itself.
        if (const Control* c = findControl(layout, key)) {
            roundedFill(p, QRectF(c->rect).adjusted(0, 6, 0, -6), 3, QColor(0x20, 0x23, 0x2A),
                        QColor());
        }
    }
    // Letters beside the colour edits.
    p.setFont(font(11, true));
    for (const char* key : {"COLOR_R", "COLOR_G", "COLOR_B"}) {
        if (const Control* c = findControl(layout, key)) {
            // The colour follows the legend text: R is red, G green, and any other text blue. The
            // letter goes in an 18-pixel box that ends 2 px left of the edit.
            p.setPen(c->legend == QStringLiteral("R")   ? QColor(0xE5, 0x48, 0x4D)
                     : c->legend == QStringLiteral("G") ? QColor(0x3D, 0xC9, 0x6B)
                                                        : QColor(0x4D, 0x8D, 0xFF));
            p.drawText(QRectF(c->rect.left() - 20, c->rect.top(), 18, c->rect.height()),
                       Qt::AlignCenter, c->legend);
        }
    }
}

void drawDialogDecor(QPainter& p, const WindowLayout& layout) {
    p.setPen(kText);
    p.setFont(font(14, true));
    p.drawText(QRectF(24, 14, layout.size.width() - 48, 30), Qt::AlignLeft | Qt::AlignVCenter,
               layout.title);
    for (const Control& c : layout.controls) {
        if (c.kind == Kind::Field && (c.key == "PROGRAM_LIST" || c.key == "CONTROL_UPStatic" ||
                                      c.key == "FUNC_KEY_INPUT" || c.key == "FUNC_MACRO_LIST2")) {
            // The well grows the field by 2.5 px on every side, since inner with a negative
            // distance enlarges.
            roundedFill(p, inner(c.rect, -2.5), 6, QColor(0x12, 0x14, 0x18), kPlateBorder);
        }
    }
}

}  // namespace

QImage renderWindow(const WindowLayout& layout, Look look, Page page) {
    // RGB32 has no alpha, so the picture is opaque; the mask from renderMask gives the window its
    // shape.
    QImage image(layout.size, QImage::Format_RGB32);
    image.fill(kWindowBottom);
    QPainter p(&image);
    drawChrome(p, layout);
    // Only the layout from Main.ini gets the main window's plate, panel and title; every other
    // layout gets the dialog decoration.
    if (layout.skinFile == "Main.ini") {
        drawMainDecor(p, layout);
    } else {
        drawDialogDecor(p, layout);
    }
    // Panels first, so the controls on them stay visible.
    for (const Control& c : layout.controls) {
        if (c.kind == Kind::Panel) {
            drawControl(p, c, look, page);
        }
    }
    for (const Control& c : layout.controls) {
        if (c.kind != Kind::Panel) {
            drawControl(p, c, look, page);
        }
    }
    return image;
}

// White is outside the window and black inside. The Wayland probe treats near-white mask pixels as
// outside and needs the mask the same size as the background picture, so both colours and the size
// matter to it.
QImage renderMask(const WindowLayout& layout) {
    QImage mask(layout.size, QImage::Format_RGB32);
    mask.fill(Qt::white);
    QPainter p(&mask);
    // Hard edges: every pixel is either in or out of the window.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(0, 0, layout.size.width(), layout.size.height()), layout.radius,
                      layout.radius);
    return mask;
}

QImage renderArrowSheet(const WindowLayout& layout) {
    // The sheet is a fixed 84 by 30 pixels; each picture key's rectangle is moved 1 px up and left
    // before drawing.
    QImage sheet(QSize(84, 30), QImage::Format_RGB32);
    sheet.fill(kPlate);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const PictureKey& k : layout.pictureKeys) {
        const QRectF box(k.rect.x() - 1, k.rect.y() - 1, k.rect.width(), k.rect.height());
        // Keys starting with UP_ get an up arrow, all others a down arrow. The shaft runs 5 px
        // inside the box top and bottom, and the head is 4.5 px to each side and 5 px deep.
        const bool up = k.key.rfind("UP_", 0) == 0;
        QPen pen(kAccent, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        const double cx = box.center().x();
        const double top = box.top() + 5;
        const double bottom = box.bottom() - 5;
        if (up) {
            p.drawLine(QPointF(cx, bottom), QPointF(cx, top));
            p.drawLine(QPointF(cx - 4.5, top + 5), QPointF(cx, top));
            p.drawLine(QPointF(cx + 4.5, top + 5), QPointF(cx, top));
        } else {
            p.drawLine(QPointF(cx, top), QPointF(cx, bottom));
            p.drawLine(QPointF(cx - 4.5, bottom - 5), QPointF(cx, bottom));
            p.drawLine(QPointF(cx + 4.5, bottom - 5), QPointF(cx, bottom));
        }
    }
    return sheet;
}

QImage renderToggle(QSize size, bool on) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x15, 0x18, 0x1D));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF track(1.5, 1.5, size.width() - 3, size.height() - 3);
    roundedFill(p, track, track.height() / 2, on ? kAccent : QColor(0x2A, 0x2E, 0x36),
                on ? kAccentLight : QColor(0x3A, 0x3F, 0x4A));
    // The knob's diameter is the track height less 6, with a 3-pixel margin. For 40 by 20, the
    // track is 37 by 17, the knob 11 px, and its left edge is at 24.5 when on and 4.5 when off.
    const double d = track.height() - 6;
    const double x = on ? track.right() - 3 - d : track.left() + 3;
    p.setPen(Qt::NoPen);
    p.setBrush(on ? QColor(Qt::white) : QColor(0x8C, 0x93, 0x9F));
    p.drawEllipse(QRectF(x, track.top() + 3, d, d));
    return image;
}

QImage renderDirection(QSize size, Arrow arrow, bool selected) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x15, 0x18, 0x1D));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
    roundedFill(p, r, 6, selected ? QColor(0x45, 0x28, 0x0B) : QColor(0x23, 0x27, 0x2E),
                selected ? kAccent : QColor(0x37, 0x3C, 0x46));
    const QColor c = selected ? kAccentLight : QColor(0xA8, 0xAE, 0xB8);
    switch (arrow) {
        case Arrow::Left:
            drawIcon(p, Icon::ChevronLeft, r, c);
            break;
        case Arrow::Right:
            drawIcon(p, Icon::ChevronRight, r, c);
            break;
        case Arrow::Up:
            drawIcon(p, Icon::Up, r, c);
            break;
        case Arrow::Down:
            drawIcon(p, Icon::Down, r, c);
            break;
        // Spread moves the left chevron 6 px left and the right one 6 px right, so they point
        // outward; Gather swaps them so they point inward.
        case Arrow::Spread:
            drawIcon(p, Icon::ChevronLeft, r.translated(-6, 0), c);
            drawIcon(p, Icon::ChevronRight, r.translated(6, 0), c);
            break;
        case Arrow::Gather:
            drawIcon(p, Icon::ChevronRight, r.translated(-6, 0), c);
            drawIcon(p, Icon::ChevronLeft, r.translated(6, 0), c);
            break;
    }
    return image;
}

QImage renderSwatchChoice(QSize size, QColor colour, bool selected) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x15, 0x18, 0x1D));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    // In a 32 by 32 image r is 14: the white selection ring is drawn at radius 14 and the colour
    // disc at 10.
    const double r = std::min(size.width(), size.height()) / 2.0 - 2;
    if (selected) {
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, r, r);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(c, r - 4, r - 4);
    if (selected) {
        drawIcon(p, Icon::Check, QRectF(c.x() - 8, c.y() - 8, 16, 16), Qt::white);
    }
    return image;
}

QImage renderMulticolour(QSize size, bool on) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x15, 0x18, 0x1D));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
    roundedFill(p, r, 6, QColor(0x23, 0x27, 0x2E), on ? kAccent : QColor(0x37, 0x3C, 0x46));
    // The bar is 8 px tall, centred vertically, and 8 px in from each side.
    const QRectF bar = r.adjusted(8, r.height() / 2 - 4, -8, -(r.height() / 2 - 4));
    QLinearGradient rainbow(bar.topLeft(), bar.topRight());
    const int steps = 6;
    for (int i = 0; i <= steps; ++i) {
        // Hues step by 50 from 0 to 300, so the modulo never changes them. Off, the low saturation
        // and value give a faded strip.
        QColor c = QColor::fromHsv((i * 300 / steps) % 360, on ? 230 : 40, on ? 255 : 120);
        rainbow.setColorAt(static_cast<double>(i) / steps, c);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(rainbow);
    p.drawRoundedRect(bar, 4, 4);
    return image;
}

QImage renderSliderChannel(QSize size, int position, int maximum, QColor accent) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x15, 0x18, 0x1D));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double h = 6;
    const double y = (size.height() - h) / 2.0;
    // The knob's radius is half the height less 1, and the track runs from one knob radius in to
    // one from the right. At 200 by 20 with position 50 of 100, knob is 9, usable 182 and x is
    // 100. std::max keeps a maximum of 0 from dividing by zero. The position is not clamped, so it
    // must stay within 0 to maximum for the knob to stay on the track.
    const double knob = size.height() / 2.0 - 1;
    const double usable = size.width() - 2 * knob;
    const double x = knob + usable * position / std::max(1, maximum);
    roundedFill(p, QRectF(knob, y, usable, h), 3, QColor(0x2A, 0x2E, 0x36), QColor());
    QLinearGradient fill(QPointF(knob, 0), QPointF(x, 0));
    fill.setColorAt(0, accent.darker(160));
    fill.setColorAt(1, accent);
    roundedFill(p, QRectF(knob, y, x - knob, h), 3, fill, QColor());
    p.setPen(QPen(accent, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(x, size.height() / 2.0), knob - 1.5, knob - 1.5);
    return image;
}

QImage renderBrush(QSize size, bool baseBrush, bool selected) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x15, 0x18, 0x1D));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
    roundedFill(p, r, 6, selected ? QColor(0x45, 0x28, 0x0B) : QColor(0x23, 0x27, 0x2E),
                selected ? kAccent : QColor(0x37, 0x3C, 0x46));
    const QColor c = selected ? kAccentLight : QColor(0xA8, 0xAE, 0xB8);
    p.setPen(QPen(c, 1.8, Qt::SolidLine, Qt::RoundCap));
    const QPointF centre = r.center();
    // The base brush is shown as a bucket, the other as a brush; both use the same selected
    // colours.
    if (baseBrush) {
        // A bucket: fills the base colour.
        p.drawRoundedRect(QRectF(centre.x() - 7, centre.y() - 5, 12, 11), 2, 2);
        p.setBrush(c);
        p.drawEllipse(QPointF(centre.x() + 8, centre.y() + 5), 2, 3);
    } else {
        // A brush: paints one key.
        p.drawLine(QPointF(centre.x() - 6, centre.y() + 7),
                   QPointF(centre.x() + 6, centre.y() - 7));
        p.setBrush(c);
        p.drawEllipse(QPointF(centre.x() - 6, centre.y() + 7), 3, 3);
    }
    return image;
}

QImage renderBusyFrame(QSize size, int frame, int frames) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x0F, 0x10, 0x14));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    roundedFill(p, QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), size.height() / 2.0,
                QColor(0x20, 0x23, 0x2A), QColor());
    // The highlight is a third of the width wide and moves from one segment left of the image at
    // frame 0 to the right edge at the last frame. With width 90 and 30 frames, x is -30 at frame
    // 0, 30 at frame 15 and 90 at frame 30.
    const double segment = size.width() / 3.0;
    const double x = (size.width() + segment) * frame / frames - segment;
    QLinearGradient g(QPointF(x, 0), QPointF(x + segment, 0));
    g.setColorAt(0, QColor(0xFF, 0x82, 0x00, 0));
    g.setColorAt(0.5, kAccent);
    g.setColorAt(1, QColor(0xFF, 0x82, 0x00, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // The rectangle's left edge is clamped at 0 but its width is not, while the gradient stays at
    // x, so the bright middle keeps moving at the same speed as it enters.
    p.drawRoundedRect(QRectF(std::max(0.0, x), 1, segment, size.height() - 2), 4, 4);
    return image;
}

QImage renderSwatch(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x15, 0x18, 0x1D));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The border is a 40% lighter shade of the swatch colour itself.
    roundedFill(p, QRectF(1.5, 1.5, size.width() - 3, size.height() - 3), 4, colour,
                colour.lighter(140));
    return image;
}

// Same convention as renderMask: white outside, the black inscribed ellipse inside.
QImage renderRoundMask(QSize size) {
    QImage mask(size, QImage::Format_RGB32);
    mask.fill(Qt::white);
    QPainter p(&mask);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(0, 0, size.width(), size.height()));
    return mask;
}

QImage renderTrayIcon(int number, int size) {
    // The icon is drawn on a 64-unit grid scaled by s = size / 64, on a transparent background. At
    // 16 px, s is 0.25 and the body becomes 14 by 8.5 px at (1, 4).
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double s = size / 64.0;
    // Number 128 gets a grey body; every other number, including 141 from the icon generator, gets
    // the accent colour.
    const QColor body = number == 128 ? QColor(0x8C, 0x93, 0x9F) : kAccent;
    // A small keyboard.
    roundedFill(p, QRectF(4 * s, 16 * s, 56 * s, 34 * s), 7 * s, QColor(0x1A, 0x1C, 0x21), body,
                3 * s);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 6; ++col) {
            // Three rows of six caps, except that the bottom row keeps only its two outer caps;
            // the wide bar drawn next fills the gap, at the same y of 38 that row 2 uses.
            if (row == 2 && col > 0 && col < 5) {
                continue;
            }
            p.drawRoundedRect(QRectF((10 + col * 8) * s, (22 + row * 8) * s, 5.5 * s, 5 * s),
                              1.2 * s, 1.2 * s);
        }
    }
    p.drawRoundedRect(QRectF(18 * s, 38 * s, 28 * s, 5 * s), 1.2 * s, 1.2 * s);
    // Number 142 adds a red badge at the top right with a white vertical stroke and a dot below
    // it; its dark outline separates the badge from the body.
    if (number == 142) {
        p.setBrush(QColor(0xE5, 0x48, 0x4D));
        p.setPen(QPen(QColor(0x1A, 0x1C, 0x21), 3 * s));
        p.drawEllipse(QPointF(50 * s, 14 * s), 11 * s, 11 * s);
        p.setPen(QPen(Qt::white, 3 * s, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(50 * s, 8 * s), QPointF(50 * s, 15 * s));
        p.drawPoint(QPointF(50 * s, 20 * s));
    } else if (number == 128) {
        // Not connected: a slash.
        p.setPen(QPen(QColor(0x1A, 0x1C, 0x21), 7 * s, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10 * s, 56 * s), QPointF(54 * s, 10 * s));
        p.setPen(QPen(QColor(0xE5, 0x48, 0x4D), 3.5 * s, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10 * s, 56 * s), QPointF(54 * s, 10 * s));
    }
    return image;
}

}  // namespace quillmar::skin
