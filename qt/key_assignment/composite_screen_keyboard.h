// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The on-screen keyboard that button 1132 starts: the first installed program of a short list of
// known on-screen keyboards, found on PATH and started by its absolute path, without a shell and
// without arguments, detached from this program.
#pragma once

#include <QString>
#include <QStringList>

namespace quillmar {

// The programs looked for, in order of preference.
QStringList knownScreenKeyboards();

// The absolute path of the first known on-screen keyboard on PATH; empty when none is installed.
QString findScreenKeyboard();

// Starts the program detached; false when it could not be started.
bool startScreenKeyboard(const QString& absolutePath);

}  // namespace quillmar
