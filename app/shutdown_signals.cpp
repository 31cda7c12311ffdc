// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/shutdown_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace quillmar {
namespace {

constexpr std::array<int, 3> kShutdownSignals = {SIGTERM, SIGINT, SIGHUP};

// The pipe the handler writes to; -1 while no ShutdownSignals object exists. A handler may only
// touch plain globals and async-signal-safe calls.
volatile sig_atomic_t writeEnd = -1;
int readEnd = -1;

extern "C" void onShutdownSignal(int signal) {
    const int saved = errno;
    const int fd = writeEnd;
    if (fd >= 0) {
        const unsigned char number = static_cast<unsigned char>(signal);
        // A full pipe already holds a request: dropping this byte loses nothing.
        [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
    }
    errno = saved;
}

}  // namespace

ShutdownSignals::ShutdownSignals() {
    int fds[2];
    if (readEnd >= 0 || ::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    owner_ = true;
    readEnd = fds[0];
    writeEnd = fds[1];
    struct sigaction action {};
    action.sa_handler = onShutdownSignal;
    ::sigemptyset(&action.sa_mask);
    // Interrupted system calls go on: the request is handled by the event loop, not here.
    action.sa_flags = SA_RESTART;
    installed_ = true;
    for (const int signal : kShutdownSignals) {
        if (::sigaction(signal, &action, nullptr) != 0) {
            installed_ = false;
        }
    }
}

ShutdownSignals::~ShutdownSignals() {
    notifier_.reset();
    if (!owner_) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    ::sigemptyset(&action.sa_mask);
    for (const int signal : kShutdownSignals) {
        ::sigaction(signal, &action, nullptr);
    }
    const int fd = writeEnd;
    writeEnd = -1;
    ::close(fd);
    ::close(readEnd);
    readEnd = -1;
}

void ShutdownSignals::watch(std::function<void(int signal)> shutdown) {
    if (!owner_) {
        return;
    }
    shutdown_ = std::move(shutdown);
    notifier_ = std::make_unique<QSocketNotifier>(readEnd, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { readPipe(); });
}

void ShutdownSignals::stopWatching() {
    notifier_.reset();
    shutdown_ = nullptr;
}

void ShutdownSignals::readPipe() {
    unsigned char number = 0;
    int last = 0;
    while (::read(readEnd, &number, 1) == 1) {
        last = number;
    }
    if (last != 0 && shutdown_) {
        shutdown_(last);
    }
}

}  // namespace quillmar
