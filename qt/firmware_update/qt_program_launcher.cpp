// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/firmware_update/qt_program_launcher.h"

#include <QProcess>

namespace quillmar {

LaunchResult QtProgramLauncher::startDetached(const LaunchRequest& request) {
    if (!request.program.is_absolute()) {
        // A relative name would be looked up in $PATH: only the checked file may start.
        return {false, "not an absolute path: " + request.program.string()};
    }
    QProcess process;
    process.setProgram(QString::fromStdString(request.program.string()));
    process.setArguments({});
    process.setWorkingDirectory(QString::fromStdString(request.workingDirectory.string()));
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        return {false, process.errorString().toStdString()};
    }
    return {true, {}};
}

}  // namespace quillmar
