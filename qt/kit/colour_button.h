// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// CColourButton: a colour picker button. It shows its colour; a click opens a small panel with a
// row of colour swatches and an "other" button that asks for any colour (the window passes the
// colour dialog to use). A picked colour is reported; the button shows what the program then sets.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace quillmar {

struct ColourSwatch {
    QColor colour;
    QString name;  // what a screen reader calls it
};

class CColourButton : public QAbstractButton {
public:
    explicit CColourButton(QWidget* parent = nullptr);
    ~CColourButton() override;

    void setColour(const QColor& colour);
    QColor colour() const { return colour_; }

    // Called with the colour the user picked (a swatch or "other").
    void setPickHandler(std::function<void(const QColor&)> handler) {
        picked_ = std::move(handler);
    }
    // Asks for any colour, starting at the current one; nothing when the user cancelled.
    void setOtherChooser(std::function<std::optional<QColor>(const QColor& current)> chooser) {
        chooseOther_ = std::move(chooser);
    }
    void setSwatches(std::vector<ColourSwatch> swatches);
    const std::vector<ColourSwatch>& swatches() const { return swatches_; }
    void setOtherText(const QString& text) { otherText_ = text; }

    // The panel of swatches while it is open, else nothing.
    QWidget* popup() const { return popup_.data(); }
    void openPopup();
    void closePopup();

    QSize sizeHint() const override { return {60, 30}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void pick(const QColor& colour);
    void pickOther();

    QColor colour_{Qt::black};
    std::vector<ColourSwatch> swatches_;
    QString otherText_ = QStringLiteral("other");
    std::function<void(const QColor&)> picked_;
    std::function<std::optional<QColor>(const QColor&)> chooseOther_;
    QPointer<QWidget> popup_;
};

}  // namespace quillmar
