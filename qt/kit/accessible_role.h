// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader is told a control is, where Qt's own guess is wrong for a skinned control:
// the page buttons of a dialog are page tabs (the shown page selected), a picture that only
// decorates is a graphic and a drawn title a label (no button to press), and a list of choices is
// named by its label with the choice as its value and description (on Linux Qt names a list by its
// current choice).
#pragma once

class QWidget;

namespace quillmar {

enum class AccessibleKind {
    PageTab,     // a QAbstractButton; selected while checked; Press clicks it
    Decoration,  // any widget; a picture: nothing to press, no focus
    Label,       // any widget; a text to read: nothing to press, no focus
    NamedList,   // a QComboBox; named by its accessible name, the current text as value
};

// Marks the widget; the marking must come before a screen reader first asks for the widget.
void setAccessibleKind(QWidget& widget, AccessibleKind kind);

}  // namespace quillmar
