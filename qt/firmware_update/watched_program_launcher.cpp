// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/firmware_update/watched_program_launcher.h"

#include <QProcess>

namespace quillmar {

WatchedProgramLauncher::WatchedProgramLauncher(std::function<void()> programEnded)
    : programEnded_(std::move(programEnded)) {}

LaunchResult WatchedProgramLauncher::startDetached(const LaunchRequest& request) {
    if (!request.program.is_absolute()) {
        // A relative name would be looked up in $PATH: only the checked file may start.
        return {false, "not an absolute path: " + request.program.string()};
    }
    // Parented to the launcher, so the QProcess lives as long as the launcher and is deleted with
    // it; a QProcess destroyed while its program runs kills that program.
    auto* process = new QProcess(this);
    process->setProgram(QString::fromStdString(request.program.string()));
    process->setArguments({});
    process->setWorkingDirectory(QString::fromStdString(request.workingDirectory.string()));
    // The program's output goes straight to our own standard output and error, so nothing is
    // buffered in the QProcess.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    if (!process->waitForStarted()) {
        const std::string reason = process->errorString().toStdString();
        process->deleteLater();
        return {false, reason};
    }
    // The launcher is the receiver, so the lambda runs in its thread; the process object is freed
    // later, and programEnded_ may be empty.
    connect(process, &QProcess::finished, this, [this, process] {
        process->deleteLater();
        if (programEnded_) {
            programEnded_();
        }
    });
    return {true, {}};
}

}  // namespace quillmar
