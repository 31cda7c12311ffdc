// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// CBitmapSlider: a slider drawn as a picture of its channel (the skin has one picture per
// position, thumb included). It reports every position the user moves it to, by mouse, wheel,
// keyboard or the accessibility interface (a screen reader sets its value); a position shown by
// the program is not reported. Screen readers see it as a slider with a value.
#pragma once

#include <QPixmap>
#include <QSlider>
#include <functional>

namespace quillmar {

class CBitmapSlider : public QSlider {
public:
    explicit CBitmapSlider(QWidget* parent = nullptr);

    // Called with each new position the user chose.
    void setMoveHandler(std::function<void(int position)> handler) { moved_ = std::move(handler); }
    // The mouse wheel: the position after a wheel event (angleDelta > 0 is a turn away from the
    // user). Without a rule the wheel does nothing.
    void setWheelRule(std::function<int(int position, int angleDelta)> rule) {
        wheelRule_ = std::move(rule);
    }
    // Shows a position the program chose; nothing is reported.
    void showPosition(int position);
    // The channel picture shown (not owned; it lives as long as the window's pictures).
    void setChannel(const QPixmap* picture);
    const QPixmap* channel() const { return channel_; }

    // The position a click or drag at x picks: the thumb's centre travels from half the height
    // in from the left edge to half the height in from the right edge.
    int positionAt(int x) const;
    // The x of a position's thumb centre (the inverse of positionAt).
    int xOfPosition(int position) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    std::function<void(int)> moved_;
    std::function<int(int, int)> wheelRule_;
    const QPixmap* channel_ = nullptr;
    bool showing_ = false;
    bool dragging_ = false;
};

}  // namespace quillmar
