// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/png_button.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "qt/kit/keyboard_focus.h"
#include "qt/kit/picture_region.h"

namespace quillmar {
namespace {

// The font height rule of the skin: points x vertical dots per inch / 72, rounded half away
// from zero as an integer multiply-divide does.
int pixelHeight(int pointSize, int dpi) {
    // Widened to 64 bits so a large point size times the dpi cannot overflow int. Example: 8
    // points at 96 dpi gives 768, and (768 + 36) / 72 = 11 pixels, where 768 / 72 alone would
    // truncate 10.67 to 10; the result is never below 1.
    const long long product = static_cast<long long>(pointSize) * dpi;
    const long long rounded = product >= 0 ? (product + 36) / 72 : (product - 36) / 72;
    return static_cast<int>(std::max(1LL, rounded));
}

// Centre beats right, which beats left. Vertical placement is read only for single-line text:
// multi-line text is always top aligned and wraps only with kTextWordBreak. Without kTextNoPrefix
// an ampersand marks a mnemonic. Example: kTextCentred (37) gives AlignHCenter | AlignVCenter |
// TextShowMnemonic.
int alignmentOf(unsigned format) {
    int flags = 0;
    if ((format & kTextCenter) != 0) {
        flags |= Qt::AlignHCenter;
    } else if ((format & kTextRight) != 0) {
        flags |= Qt::AlignRight;
    } else {
        flags |= Qt::AlignLeft;
    }
    if ((format & kTextSingleLine) != 0) {
        if ((format & kTextVCenter) != 0) {
            flags |= Qt::AlignVCenter;
        } else if ((format & kTextBottom) != 0) {
            flags |= Qt::AlignBottom;
        } else {
            flags |= Qt::AlignTop;
        }
    } else {
        flags |= Qt::AlignTop;
        if ((format & kTextWordBreak) != 0) {
            flags |= Qt::TextWordWrap;
        }
    }
    if ((format & kTextNoPrefix) == 0) {
        flags |= Qt::TextShowMnemonic;
    }
    return flags;
}

}  // namespace

// Red sits in the low byte and blue in the third; the top byte is ignored. Example: 0x0000FF gives
// (255, 0, 0), and 0x7F7F7F, the default disabled text colour, gives mid grey.
QColor colorFromRef(ColorRef colour) {
    return QColor(static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
                  static_cast<int>((colour >> 16) & 0xFFu));
}

CPngButton::CPngButton(QWidget* parent) : QAbstractButton(parent) {
    // The button never takes keyboard focus, and hover is tracked through hover_ by the enter and
    // leave handlers, not by Qt's hover attribute.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, false);
    // A screen reader "toggles" a checkable button, which would change its lit state without a
    // click: put the state back and click instead, so the window decides as for a mouse click.
    connect(this, &QAbstractButton::toggled, this, [this](bool state) {
        // The guard skips the toggles that setChecked and exposeCheckedState cause themselves; a
        // toggle to the state already held changes nothing.
        if (settingCheckedState_ || state == checked_) {
            return;
        }
        settingCheckedState_ = true;
        QAbstractButton::setChecked(checked_);
        settingCheckedState_ = false;
        click();
    });
}

// Called by setSurfaces and setTwoImageMode, so new surfaces start in their resting look rather
// than in a hover or pressed state left over from the old ones.
void CPngButton::clearTransientState() {
    hover_ = false;
    setDown(false);
}

void CPngButton::redrawIf(bool redraw) {
    if (redraw) {
        update();
    }
}

void CPngButton::setSheets(int x, int y, const QPixmap* normal, const QPixmap* hover,
                           const QPixmap* pressed, const QPixmap* disabled, const QPixmap* checked,
                           bool redraw) {
    x_ = x;
    y_ = y;
    setSurfaces(normal, hover, pressed, disabled, checked, redraw);
}

void CPngButton::setSurfaces(const QPixmap* normal, const QPixmap* hover, const QPixmap* pressed,
                             const QPixmap* disabled, const QPixmap* checked, bool redraw) {
    surfaces_ = {normal, hover, pressed, disabled, checked};
    clearTransientState();
    redrawIf(redraw);
}

void CPngButton::setTwoImageMode(const QPixmap* first, const QPixmap* second, bool on,
                                 bool selector, bool redraw) {
    first_ = first;
    second_ = second;
    twoImage_ = on;
    selector_ = selector;
    clearTransientState();
    redrawIf(redraw);
}

void CPngButton::setTextStyle(bool on, int pointSize, const QString& face, ColorRef normal,
                              ColorRef hover, ColorRef pressed, ColorRef disabled, ColorRef checked,
                              unsigned format) {
    textOn_ = on;
    pointSize_ = pointSize;
    face_ = face;
    colours_ = {normal, hover, pressed, disabled, checked};
    format_ = format;
    update();
}

void CPngButton::setTextInsets(int left, int right, int top, int bottom) {
    insetLeft_ = left;
    insetRight_ = right;
    insetTop_ = top;
    insetBottom_ = bottom;
    update();
}

void CPngButton::setTextAngle(int tenthsOfDegree, bool rotated) {
    angle_ = tenthsOfDegree;
    rotated_ = rotated;
    update();
}

// checked_ is the lit state that painting reads. Qt's own checked state mirrors it only while
// exposeCheckedState has made the button checkable, and only under the guard, so the toggled
// handler does not turn this call into a click.
void CPngButton::setChecked(bool state, bool redraw) {
    checked_ = state;
    if (isCheckable()) {
        settingCheckedState_ = true;
        QAbstractButton::setChecked(state);
        settingCheckedState_ = false;
    }
    redrawIf(redraw);
}

void CPngButton::exposeCheckedState(bool on) {
    // Switching on copies the current lit state into Qt's checked state at once, so a screen
    // reader sees the right value before the next setChecked.
    setCheckable(on);
    if (on) {
        settingCheckedState_ = true;
        QAbstractButton::setChecked(checked_);
        settingCheckedState_ = false;
    }
}

void CPngButton::setFrame(ColorRef colour, int widthValue, bool on, bool redraw) {
    const bool wasOn = frameOn_;
    frameColour_ = colour;
    frameOn_ = on;
    if (on) {
        // The width is capped at 100 and stays unchanged while the frame is switched off.
        frameWidth_ = std::min(widthValue, 100);
    }
    if (framePaintedByWindow_) {
        // The window draws the frame: while it is on the button takes no paint at all (a paint
        // event per key and tick was most of the preview's cost). Taking paints again repaints
        // the button. Switched only when the frame comes or goes: the preview sets every frame
        // 20 times a second.
        if (on != wasOn) {
            setUpdatesEnabled(!on);
        }
        // Only a frame that is on asks the parent to repaint the button's area; turning it off
        // re-enables updates, which repaints the button itself.
        if (redraw && on && parentWidget() != nullptr) {
            parentWidget()->update(geometry());
        }
        return;
    }
    if (redraw) {
        update();
    }
}

void CPngButton::setTooltip(const QString& text, bool activate) {
    // An empty text leaves the previous tooltip and its active flag untouched; dropTooltip is what
    // clears them.
    if (text.isEmpty()) {
        return;
    }
    tooltip_ = text;
    tooltipActive_ = activate;
    setToolTip(activate ? text : QString());
}

void CPngButton::dropTooltip() {
    tooltip_.clear();
    tooltipActive_ = false;
    setToolTip(QString());
}

void CPngButton::setPaintCallback(PaintCallback callback) {
    paintCallback_ = std::move(callback);
}

void CPngButton::setPictureResources(const QPixmap& normal, const QPixmap& hover,
                                     const QPixmap& pressed, const QPixmap& disabled) {
    pictures_ = {normal, hover, pressed, disabled};
    pictureMode_ = true;
    update();
}

void CPngButton::setRegionBitmap(const QImage& bitmap, int mode) {
    // Any other mode leaves the current mask as it is.
    if (mode == 1) {
        setMask(regionFromPicture(bitmap));
    }
}

QRect CPngButton::sourceRect() const {
    // x_ and y_ start at 1, so the offsets are one-based and the default block is cut from the
    // sheet's top-left corner.
    return QRect(x_ - 1, y_ - 1, width(), height());
}

CPngButton::Look CPngButton::currentLook() const {
    // Order decides: a disabled button shows its disabled look even in two-image mode, and
    // two-image mode ignores press, hover and the lit state, choosing only by selector_.
    if (!isEnabled()) {
        return Look::Disabled;
    }
    if (twoImage_) {
        return selector_ ? Look::Second : Look::First;
    }
    if (isDown()) {
        return Look::Pressed;
    }
    if (hover_) {
        return Look::Hover;
    }
    if (checked_) {
        return Look::Checked;
    }
    return Look::Normal;
}

const QPixmap* CPngButton::currentSurface() const {
    switch (currentLook()) {
        case Look::Disabled:
            return surfaces_[kDisabled];
        case Look::First:
            return first_;
        case Look::Second:
            return second_;
        case Look::Pressed:
            return surfaces_[kPressed];
        case Look::Hover:
            return surfaces_[kHover];
        case Look::Checked:
            return surfaces_[kChecked];
        case Look::Normal:
            break;
    }
    // Normal falls through to here. Any of these pointers may be null, which paintEvent treats as
    // nothing to draw.
    return surfaces_[kNormal];
}

ColorRef CPngButton::currentTextColour() const {
    switch (currentLook()) {
        case Look::Disabled:
            return colours_[kDisabled];
        case Look::Pressed:
            return colours_[kPressed];
        case Look::Hover:
            return colours_[kHover];
        case Look::Checked:
            return colours_[kChecked];
        case Look::First:
        case Look::Second:
        case Look::Normal:
            break;
    }
    // Both two-image looks use the normal text colour, as there are only five colours.
    return colours_[kNormal];
}

std::array<QRect, 4> CPngButton::frameBands(const QRect& place) {
    // Each band is two pixels thick; the side bands start two pixels down and are four pixels
    // shorter, so each corner is filled once. Example: a 10 x 6 place at (0, 0) gives (0,0,10,2),
    // (0,2,2,2), (8,2,2,2) and (0,4,10,2).
    const int x = place.x();
    const int y = place.y();
    const int w = place.width();
    const int h = place.height();
    return {QRect(x, y, w, 2), QRect(x, y + 2, 2, h - 4), QRect(x + w - 2, y + 2, 2, h - 4),
            QRect(x, y + h - 2, w, 2)};
}

void CPngButton::drawFrame(QPainter& painter, const QRect& place) const {
    // Four filled bands (the preview repaints many frames at a time; filled rectangles cost far
    // less than a stroked outline).
    const QColor colour = colorFromRef(frameColour_);
    for (const QRect& band : frameBands(place)) {
        painter.fillRect(band, colour);
    }
}

void CPngButton::paintEvent(QPaintEvent* /*event*/) {
    if (frameOn_ && framePaintedByWindow_) {
        // The window has drawn the frame; only the focus ring is the button's own.
        if (showsFocusRing(*this)) {
            QPainter painter(this);
            drawFocusRing(painter, rect());
        }
        return;
    }
    QPainter painter(this);
    const Look look = currentLook();
    // A frame replaces the picture entirely; text, caption and focus ring are still drawn over it.
    if (frameOn_) {
        drawFrame(painter, rect());
    } else if (pictureMode_) {
        // Picture mode has no checked or two-image picture: those looks fall back to the normal
        // picture.
        int index = kNormal;
        if (look == Look::Disabled) {
            index = kDisabled;
        } else if (look == Look::Pressed) {
            index = kPressed;
        } else if (look == Look::Hover) {
            index = kHover;
        }
        const QPixmap& picture = pictures_[static_cast<std::size_t>(index)];
        if (!picture.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(rect(), picture);
        }
    } else if (const QPixmap* surface = currentSurface(); surface != nullptr) {
        if (surface->isNull()) {
            // Not decoded yet: the button's own decoder, or the window when it is one.
            SheetDecoder* decoder =
                sheetDecoder_ != nullptr ? sheetDecoder_ : dynamic_cast<SheetDecoder*>(window());
            if (decoder != nullptr) {
                decoder->prepare(surface);
            }
        }
        // The block at sourceRect of the shared sheet is copied to the button's top-left corner.
        painter.drawPixmap(QPoint(0, 0), *surface, sourceRect());
    }
    if (textOn_) {
        drawText(painter, currentTextColour());
    }
    if (!caption_.isEmpty()) {
        drawCaption(painter);
    }
    if (showsFocusRing(*this)) {
        drawFocusRing(painter, rect());
    }
    // Painting ends before the callback, so the callback runs with no painter open on the button.
    painter.end();
    if (paintCallback_) {
        paintCallback_(*this, look == Look::Normal || (look == Look::First && !twoImage_));
    }
}

void CPngButton::setCaption(const QString& caption) {
    if (caption_ != caption) {
        caption_ = caption;
        update();
    }
}

void CPngButton::drawCaption(QPainter& painter) {
    constexpr int kMinPixels = 7;
    constexpr int kMargin = 2;
    // A button no wider than its two margins gets no caption.
    const int available = width() - 2 * kMargin;
    if (available <= 0) {
        return;
    }
    QFont font = painter.font();
    // The font starts at 26 percent of the height, never below 7 pixels, and shrinks one pixel at
    // a time until the caption fits or 7 is reached. Example: a 40-pixel button starts at 40 * 26
    // / 100 = 10 pixels.
    int pixels = std::max(kMinPixels, height() * 26 / 100);
    font.setPixelSize(pixels);
    while (pixels > kMinPixels && QFontMetrics(font).horizontalAdvance(caption_) > available) {
        font.setPixelSize(--pixels);
    }
    const QFontMetrics metrics(font);
    const QString shown = metrics.elidedText(caption_, Qt::ElideRight, available);
    // The strip is one text line plus two pixels, capped at the button height, and sits one pixel
    // above the bottom edge.
    const int stripHeight = std::min(height(), metrics.height() + 2);
    const QRect strip(0, height() - stripHeight - 1, width(), stripHeight);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 175));
    painter.drawRoundedRect(strip.adjusted(1, 0, -1, 0), 2, 2);
    painter.setFont(font);
    painter.setPen(QColor(0xFF, 0xC8, 0x70));
    painter.drawText(strip, Qt::AlignCenter | Qt::TextSingleLine, shown);
    painter.restore();
}

void CPngButton::drawText(QPainter& painter, ColorRef colour) {
    QFont font(face_);
    font.setPixelSize(pixelHeight(pointSize_, logicalDpiY()));
    font.setWeight(rotated_ ? static_cast<QFont::Weight>(956) : QFont::Normal);
    painter.setFont(font);
    painter.setPen(colorFromRef(colour));
    // Left and top move the area's origin inward, while right and bottom are added to the far
    // edges. Example: width 100, left 4 and right -4 give an area starting at x 4 that is 92 wide.
    QRect area(rect().left() + insetLeft_, rect().top() + insetTop_,
               width() + insetRight_ - insetLeft_, height() + insetBottom_ - insetTop_);
    const QString label = text().left(259);
    if (!rotated_ || angle_ == 0) {
        painter.drawText(area, alignmentOf(format_), label);
        return;
    }
    // Rotated text: centre the turned text in the area, then draw it along the angle from the
    // lower left corner of what remains.
    const QFontMetrics metrics(font);
    // The angle is in tenths of a degree: 450 is 45 degrees.
    const double a = angle_ / 10.0 * std::numbers::pi / 180.0;
    const double w = metrics.horizontalAdvance(label);
    const double h = metrics.height();
    double left = area.left();
    double bottom = area.bottom();
    // Each axis is centred only when the turned text's extent fits; otherwise the text starts at
    // the area's left or bottom edge. Example: at 900 (90 degrees) cos is 0, so left becomes the
    // area's centre less half a line height.
    if (w * std::cos(a) < area.width()) {
        left = area.left() + (area.width() - w * std::cos(a)) / 2.0 - h * std::sin(a) / 2.0;
    }
    if (w * std::sin(a) < area.height()) {
        bottom = bottom - (area.height() - w * std::sin(a)) / 2.0 + h * std::cos(a) / 2.0;
    }
    painter.save();
    painter.translate(left, bottom);
    // QPainter turns clockwise for a positive angle on the y-down screen, so the negative angle
    // turns the text anticlockwise; lifting the baseline by the descent keeps descenders on the
    // anchor point.
    painter.rotate(-angle_ / 10.0);
    painter.drawText(QPointF(0.0, -metrics.descent()), label);
    painter.restore();
}

void CPngButton::enterEvent(QEnterEvent* event) {
    // hover_ selects the hover look in currentLook, so each entry and each leave repaints.
    hover_ = true;
    if (tooltipActive_) {
        setToolTip(tooltip_);
    }
    update();
    QAbstractButton::enterEvent(event);
}

void CPngButton::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CPngButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // A fast second click is another click.
    mousePressEvent(event);
}

QImage CPngButton::renderImage() {
    // The image starts fully transparent and is rendered without the window background, so pixels
    // the button does not paint stay transparent.
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

}  // namespace quillmar
