// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// SIGTERM, SIGINT and SIGHUP end the program through its one shutdown routine, the same as Exit
// in the tray menu: the handler only writes the signal's number into a pipe, and the event loop,
// watching the pipe's other end, runs the shutdown on the window thread.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace quillmar {

class ShutdownSignals {
public:
    // Installs the handlers. A signal that comes before watch() is kept in the pipe.
    ShutdownSignals();
    // Gives the three signals their default action again and closes the pipe.
    ~ShutdownSignals();
    ShutdownSignals(const ShutdownSignals&) = delete;
    ShutdownSignals& operator=(const ShutdownSignals&) = delete;

    // False when the pipe or a handler could not be set up (the signals then end the program
    // at once, as without this object).
    bool installed() const { return installed_; }

    // From now on the event loop calls `shutdown` with the signal's number, on the thread that
    // called watch(). Needs a QCoreApplication.
    void watch(std::function<void(int signal)> shutdown);
    // The event loop no longer looks at the pipe (what `shutdown` uses is going away); a later
    // signal waits there unheard.
    void stopWatching();

private:
    void readPipe();

    bool owner_ = false;  // this object made the pipe (only one may exist at a time)
    bool installed_ = false;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void(int)> shutdown_;
};

}  // namespace quillmar
