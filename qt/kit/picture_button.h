// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// CPictureButton: a clickable picture of the skin (a switch, an arrow, a toggle, a colour choice,
// a tool). It shows the picture the program gives it and reports clicks; a click never changes
// it by itself. Its checked state, set by the program, tells screen readers which of its two
// pictures is shown (on, selected), so they read it as a check box. A screen reader's "toggle"
// counts as a click too.
#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace quillmar {

class CPictureButton : public QAbstractButton {
public:
    explicit CPictureButton(QWidget* parent = nullptr);

    // The picture shown (not owned; it lives as long as the window's pictures).
    void setPicture(const QPixmap* picture);
    const QPixmap* picture() const { return picture_; }
    // On or selected, for screen readers; the picture says the same to the eye.
    void setOn(bool on);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The program decides the state: a click only reports itself.
    void nextCheckState() override {}

private:
    const QPixmap* picture_ = nullptr;
    bool settingState_ = false;
};

}  // namespace quillmar
