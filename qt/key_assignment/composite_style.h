// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The look of the key-assignment dialog's own widgets (lists, fields, labels) on its dark skin,
// and the text style of its picture buttons.
#pragma once

#include <QFont>
#include <QLabel>
#include <filesystem>

#include "qt/kit/base_dialog.h"
#include "qt/kit/png_button.h"

namespace quillmar {

inline constexpr const char* kCompositeFace = "Arial Unicode MS";
inline constexpr ColorRef kCompositeTextNormal = 0xFFFFFF;
inline constexpr ColorRef kCompositeTextHover = 0x0082FF;
inline constexpr ColorRef kCompositeTextPressed = 0x049BFF;
inline constexpr ColorRef kCompositeTextDisabled = 0x7F7F7F;
inline constexpr ColorRef kCompositeTextChecked = 0xFF6400;

inline constexpr const char* kCompositeComboStyle =
    "QComboBox { color: #E8EBF0; background: #15171C; border: 1px solid #3A3F4A;"
    " border-radius: 3px; padding: 0 6px; }"
    "QComboBox:disabled { color: #6A707A; }"
    "QComboBox[keyboardFocus=\"true\"] { border: 2px solid #FF8200; }"
    "QComboBox QAbstractItemView { color: #E8EBF0; background: #15171C;"
    " selection-background-color: #FF8200; }";
inline constexpr const char* kCompositeEditStyle =
    "QLineEdit { color: #E8EBF0; background: #15171C; border: 1px solid #3A3F4A;"
    " border-radius: 3px; padding: 0 4px; selection-background-color: #FF8200; }"
    "QLineEdit:disabled { color: #6A707A; }"
    "QLineEdit:focus { border-color: #FF8200; }";
// The key box: the edit's look, and while it waits for a key an orange frame and a warm fill.
inline constexpr const char* kCompositeKeyBoxStyle =
    "QLineEdit { color: #E8EBF0; background: #15171C; border: 1px solid #3A3F4A;"
    " border-radius: 3px; padding: 0 4px; selection-background-color: #FF8200; }"
    "QLineEdit:disabled { color: #6A707A; }"
    "QLineEdit:focus { border-color: #FF8200; }"
    "QLineEdit[armed=\"true\"] { color: #FFB15C; background: #2A1E10;"
    " border: 2px solid #FF8200; }";
inline constexpr const char* kCompositeTableStyle =
    "QTableView { color: #B4B9C2; background: #121418; border: 1px solid #3A3F4A;"
    " gridline-color: #262A31; selection-background-color: #3A2A14;"
    " selection-color: #FFFFFF; }"
    "QTableView[keyboardFocus=\"true\"] { border: 2px solid #FF8200; }"
    "QHeaderView::section { color: #C9CED8; background: #1C1F25; border: 0;"
    " border-bottom: 1px solid #3A3F4A; padding: 2px 4px; }";
inline constexpr const char* kCompositeCheckStyle =
    "QCheckBox { color: #E4E4E4; background: transparent; }"
    "QCheckBox::indicator { width: 14px; height: 14px; border: 1px solid #5A606B;"
    " border-radius: 3px; background: #15171C; }"
    "QCheckBox::indicator:checked { background: #FF8200; border-color: #FF8200; }"
    "QCheckBox[keyboardFocus=\"true\"]::indicator { border: 2px solid #FF8200; }";

// "Arial Unicode MS" (or the nearest font the desktop has) at the given size, normal weight.
QFont compositeFont(double points);

// A static of the dialog: transparent, text colour 0xE4E4E4, placed by its skin key.
QLabel* makeCompositeLabel(CBaseDialog& dialog, int id, const char* skinKey, double points,
                           const std::filesystem::path& skinFile);

// The button text style of the dialog's picture buttons (size 9 unless given).
void setCompositeTextStyle(CPngButton& button, int pointSize = 9);

}  // namespace quillmar
