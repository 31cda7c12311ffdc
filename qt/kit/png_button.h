// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// CPngButton: the image button of every skinned dialog. It owns no picture of its own: it shows
// the block of one of five state sheets (normal, hover, pressed, disabled, checked) that lies
// under it, with optional text drawn on top, or a plain coloured frame instead of the picture.
#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace quillmar {

// A colour as the skin and language code give it: 0x00BBGGRR (red in the low byte).
using ColorRef = std::uint32_t;
QColor colorFromRef(ColorRef colour);

// Text format flags of the skin: the Windows DrawText values the layout tables use.
enum TextFormat : unsigned {
    kTextLeft = 0x0,
    kTextCenter = 0x1,
    kTextRight = 0x2,
    kTextVCenter = 0x4,
    kTextBottom = 0x8,
    kTextWordBreak = 0x10,
    kTextSingleLine = 0x20,
    kTextNoPrefix = 0x800,
};
inline constexpr unsigned kTextCentred = kTextCenter | kTextVCenter | kTextSingleLine;  // 37

// Where a button's sheets come from when they are decoded only once a paint needs them: a paint
// whose sheet holds no pixels yet asks its decoder to decode it first.
class SheetDecoder {
public:
    virtual ~SheetDecoder() = default;
    // Decodes the sheet now if it is one of this decoder's and holds no pixels.
    virtual void prepare(const QPixmap* sheet) = 0;
};

class CPngButton : public QAbstractButton {
public:
    // Which surface a paint uses, first match wins: disabled, two-image (first/second), pressed,
    // hover, checked, normal.
    enum class Look { Normal, Hover, Pressed, Disabled, Checked, First, Second };

    // Called after every paint with the button and whether the normal surface was used.
    using PaintCallback = std::function<void(CPngButton&, bool normalUsed)>;

    explicit CPngButton(QWidget* parent = nullptr);

    // Surfaces are not owned; they must outlive the button's painting (sheets live for the run).
    // A surface without pixels (a null pixmap) is asked of the sheet decoder, if any, at paint.
    void setSheets(int x, int y, const QPixmap* normal, const QPixmap* hover,
                   const QPixmap* pressed, const QPixmap* disabled, const QPixmap* checked,
                   bool redraw);
    void setSurfaces(const QPixmap* normal, const QPixmap* hover, const QPixmap* pressed,
                     const QPixmap* disabled, const QPixmap* checked, bool redraw);
    void setTwoImageMode(const QPixmap* first, const QPixmap* second, bool on, bool selector,
                         bool redraw);
    void setTextStyle(bool on, int pointSize, const QString& face, ColorRef normal, ColorRef hover,
                      ColorRef pressed, ColorRef disabled, ColorRef checked, unsigned format);
    void setTextInsets(int left, int right, int top, int bottom);
    void setTextAngle(int tenthsOfDegree, bool rotated);
    // The lit state (a click never changes it).
    void setChecked(bool state, bool redraw);
    // Tells screen readers the lit state as the button's checked state, for buttons whose lit
    // state means "selected" (a profile, a report rate); off for keys, whose lit state only means
    // "has an assignment".
    void exposeCheckedState(bool on);
    bool checkedState() const { return checked_; }
    void setFrame(ColorRef colour, int widthValue, bool on) {
        setFrame(colour, widthValue, on, true);
    }
    // Without redraw the caller repaints (the lighting preview changes many frames at once and
    // repaints them with one update of their window, far cheaper than one update per button).
    void setFrame(ColorRef colour, int widthValue, bool on, bool redraw);
    bool frameOn() const { return frameOn_; }
    ColorRef frameColour() const { return frameColour_; }
    // The button's window draws the frame (drawFrame) in its own paint, so that many frames
    // cost one paint instead of one paint per button; the button then paints nothing while its
    // frame is on.
    void setFramePaintedByWindow(bool on) { framePaintedByWindow_ = on; }
    // The frame as the button draws it: its outermost two pixels, `place` given in the
    // painter's coordinates.
    void drawFrame(QPainter& painter, const QRect& place) const;
    // The four bands of those pixels: all a frame change repaints.
    static std::array<QRect, 4> frameBands(const QRect& place);
    // A short second line drawn over the lower part of the button, on a dark strip so it reads
    // on any key picture; the font shrinks to fit the width (then the end is elided). Empty:
    // none.
    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    // An empty text changes nothing; activate false keeps the text but shows no tooltip.
    void setTooltip(const QString& text, bool activate);
    void dropTooltip();
    void setPaintCallback(PaintCallback callback);
    // The decoder of the surfaces when a paint needs them (not owned). Without one, the button's
    // window is asked when it is a SheetDecoder.
    void setSheetDecoder(SheetDecoder* decoder) { sheetDecoder_ = decoder; }
    // Picture-resource mode: four pictures of the button's own size instead of sheet cuts.
    void setPictureResources(const QPixmap& normal, const QPixmap& hover, const QPixmap& pressed,
                             const QPixmap& disabled);
    // Mode 1 shapes the button by the picture, white transparent.
    void setRegionBitmap(const QImage& bitmap, int mode);

    QPoint sheetOffset() const { return {x_, y_}; }
    // The block of the chosen surface that a paint copies: (x - 1, y - 1) and the button's size.
    QRect sourceRect() const;
    Look currentLook() const;
    const QPixmap* currentSurface() const;
    ColorRef currentTextColour() const;
    bool hovered() const { return hover_; }
    QString tooltipText() const { return tooltipActive_ ? tooltip_ : QString(); }
    bool textOn() const { return textOn_; }
    unsigned textFormat() const { return format_; }

    // Renders the button as it would paint now (tests and screenshots).
    QImage renderImage();

protected:
    // A click never toggles the button: its lit state is set by the window alone.
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void clearTransientState();
    void drawText(QPainter& painter, ColorRef colour);
    void drawCaption(QPainter& painter);
    void redrawIf(bool redraw);

    enum Surface { kNormal, kHover, kPressed, kDisabled, kChecked };
    std::array<const QPixmap*, 5> surfaces_{};
    bool hover_ = false;
    bool checked_ = false;
    bool settingCheckedState_ = false;
    bool twoImage_ = false;
    bool selector_ = false;
    const QPixmap* first_ = nullptr;
    const QPixmap* second_ = nullptr;
    int x_ = 1;
    int y_ = 1;
    bool textOn_ = false;
    int pointSize_ = 8;
    QString face_ = QStringLiteral("Tahoma Unicode MS");
    std::array<ColorRef, 5> colours_{0x000000, 0x000000, 0x000000, 0x7F7F7F, 0x000000};
    unsigned format_ = kTextCentred;
    int insetLeft_ = 0;
    int insetRight_ = 0;
    int insetTop_ = 0;
    int insetBottom_ = 0;
    int angle_ = 0;
    bool rotated_ = false;
    PaintCallback paintCallback_;
    SheetDecoder* sheetDecoder_ = nullptr;
    QString tooltip_;
    QString caption_;
    bool tooltipActive_ = false;
    bool frameOn_ = false;
    bool framePaintedByWindow_ = false;
    ColorRef frameColour_ = 0;
    int frameWidth_ = 0;
    bool pictureMode_ = false;
    std::array<QPixmap, 4> pictures_;
};

}  // namespace quillmar
