// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/app_look.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>

#include "qt/kit/keyboard_focus.h"

namespace quillmar {
namespace {

// Turns a skin colour into the text that rgbText gives for it, as a QString for the style sheet's
// %n arguments.
QString css(Rgb colour) {
    return QString::fromStdString(rgbText(colour));
}

}  // namespace

// Keeps only the low 24 bits as red, green and blue and forces alpha to 0xFF, so the result is
// always opaque and higher bits are dropped: 0x12336699 becomes 0xFF336699.
QColor qColour(Rgb colour) {
    return QColor::fromRgb(static_cast<QRgb>(0xFF000000U | (colour & 0xFFFFFFU)));
}

QPalette skinPalette(const SkinColours& c) {
    QPalette palette;
    const QColor window = qColour(c.window);
    const QColor field = qColour(c.field);
    const QColor text = qColour(c.text);
    const QColor muted = qColour(c.mutedText);
    const QColor accent = qColour(c.accent);
    const QColor button = qColour(c.button);
    const QColor border = qColour(c.border);
    // The same colours go into all three groups, so an inactive window looks like the active one.
    // Only the disabled group differs: its texts are muted and its highlight takes the border
    // colour.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, disabled ? muted : text);
        palette.setColor(group, QPalette::Base, field);
        palette.setColor(group, QPalette::AlternateBase, qColour(c.alternateField));
        palette.setColor(group, QPalette::Text, disabled ? muted : text);
        palette.setColor(group, QPalette::PlaceholderText, muted);
        palette.setColor(group, QPalette::Button, button);
        palette.setColor(group, QPalette::ButtonText, disabled ? muted : text);
        palette.setColor(group, QPalette::BrightText, qColour(c.accentText));
        palette.setColor(group, QPalette::Highlight, disabled ? border : accent);
        palette.setColor(group, QPalette::HighlightedText, qColour(c.accentText));
        palette.setColor(group, QPalette::Link, qColour(c.link));
        palette.setColor(group, QPalette::LinkVisited, qColour(c.link));
        palette.setColor(group, QPalette::ToolTipBase, button);
        palette.setColor(group, QPalette::ToolTipText, text);
        // The bevel roles come from the border colour: lighter(130) is 130% of its brightness and
        // darker(130) is the brightness divided by 1.3, with Midlight the border itself.
        palette.setColor(group, QPalette::Light, border.lighter(130));
        palette.setColor(group, QPalette::Midlight, border);
        palette.setColor(group, QPalette::Mid, border.darker(130));
        // Dark is the window colour darkened by a factor of 1.5.
        palette.setColor(group, QPalette::Dark, window.darker(150));
        palette.setColor(group, QPalette::Shadow, Qt::black);
    }
    return palette;
}

QString skinStyleSheet(const SkinColours& c) {
    // QString::arg with several strings fills %1 to %7 in order: window, text, border, accent,
    // accentText, mutedText, button. The last rule matches only while a widget's dynamic property
    // keyboardFocus is "true".
    return QStringLiteral(
               "QMenu { background: %1; color: %2; border: 1px solid %3; padding: 3px 0; }"
               "QMenu::item { padding: 4px 22px 4px 22px; }"
               "QMenu::item:selected { background: %4; color: %5; }"
               "QMenu::item:disabled { color: %6; }"
               "QMenu::separator { height: 1px; background: %3; margin: 3px 6px; }"
               "QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 0; }"
               "QToolTip { background: %7; color: %2; border: 1px solid %3; }"
               "QPushButton { background: %7; color: %2; border: 1px solid %3;"
               " border-radius: 3px; padding: 4px 14px; min-width: 64px; outline: none; }"
               "QPushButton:hover { border-color: %4; }"
               "QPushButton:pressed { background: %4; color: %5; }"
               "QPushButton:disabled { color: %6; }"
               "QPushButton:default:enabled { border-color: %4; }"
               "QPushButton[keyboardFocus=\"true\"], QAbstractItemView[keyboardFocus=\"true\"]"
               " { border: 2px solid %4; }")
        .arg(css(c.window), css(c.text), css(c.border), css(c.accent), css(c.accentText),
             css(c.mutedText), css(c.button));
}

// The palette is set after the style, so the skin's colours replace whatever palette the new style
// brings. The style sheet is applied on top of both.
void applySkinLook(QApplication& application, const SkinColours& colours, const QString& iconFile) {
    // Qt's own file and colour dialogs: the desktop's would not wear the skin.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(skinPalette(colours));
    application.setStyleSheet(skinStyleSheet(colours));
    // An empty file name leaves the window icon as it was.
    if (!iconFile.isEmpty()) {
        QApplication::setWindowIcon(QIcon(iconFile));
    }
    // The accent colour is passed on as the colour of the focus ring.
    installKeyboardFocusTracking(application, qColour(colours.accent));
}

}  // namespace quillmar
