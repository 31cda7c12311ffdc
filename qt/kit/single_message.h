// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One box per message: a message that is raised again while its box is still open (a second start
// without a keyboard, a job that fails twice) brings that box to the front instead of stacking
// another one beside it.
#pragma once

#include <QMessageBox>
#include <QString>

namespace quillmar {

// The open (visible) message box that shows this text, or nullptr.
QMessageBox* openMessageBox(const QString& text);

// Remembers the box as showing its text until it closes or is destroyed.
void trackMessageBox(QMessageBox& box);

// Brings the open box of this text to the front; false when there is none.
bool raiseOpenMessageBox(const QString& text);

// An OK-only box that does not hold up the caller (deleted when closed); when a box of the same
// text is open, that one is raised and returned instead.
QMessageBox* showMessageLater(const QString& text, QWidget* parent = nullptr);

}  // namespace quillmar
