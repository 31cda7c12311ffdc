// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Dialogs opened without a title (message boxes, questions) are titled with the program's name,
// so the desktop names them after the program instead of showing a bare executable name or
// nothing. Installed once for the whole application; a dialog's own title is kept.
#pragma once

#include <QString>

class QApplication;

namespace quillmar {

void installDialogTitles(QApplication& application, const QString& title);

}  // namespace quillmar
