// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One running program per user. The first start holds a lock file and listens on a local socket,
// both in $XDG_RUNTIME_DIR (private to the user); a later start sends the first one a signal (a
// message number and its tag) and ends. The first instance accepts only the signals a second
// start or another program of the user may send: OPEN, KILL, the commands 32779 (exit), 32780
// (firmware update) and 32784 (tray tooltip refresh), and quillmar-cli's news that it changed the
// keyboard; anything else is answered "refused". The signals, the paths and the sending side are
// in shell/instance_channel.h, which needs no Qt.
//
// The lock is an flock() on the lock file, so the kernel gives it back when its holder dies
// however it dies: only a dead holder's lock is taken over. Both ends of every connection check
// that the other end belongs to the same user (SO_PEERCRED).
#pragma once

#include <sys/types.h>
#include <QLocalServer>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "config/instance_channel.h"
#include "config/runtime_folder.h"
#include "qt/kit/ui_ids.h"

namespace quillmar {

// How long a start waits for a lock holder that does not listen yet (it may be starting).
struct ConnectRetry {
    int attempts = 100;
    std::chrono::milliseconds pause{50};
};

enum class LockResult {
    Locked,  // this object holds the lock
    Held,    // a live process holds it
    Failed,  // it could not be made or opened: lockError() says why
};

class SingleInstance {
public:
    using Handler = std::function<void(const InstanceSignal&)>;

    explicit SingleInstance(InstancePaths paths);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Tries to take the lock without waiting. A lock whose holder is gone is free.
    LockResult tryLock();
    bool locked() const { return lockFd_ >= 0; }
    const std::string& lockError() const { return lockError_; }

    // Sends the signal to the lock's holder. While the holder does not listen yet (it may still
    // be starting) this tries again, as `retry` says; when the lock turns out to be free (there
    // is no running instance, or its holder died) this object takes it and the result is
    // NoInstance. NotListening when the holder never listened; LockFailed when the lock file
    // could not be opened.
    SignalResult signalHolder(const InstanceSignal& signal, const ConnectRetry& retry = {});

    // Listens for signals (removing a stale socket first). The socket is made mode 0600, and a
    // connection from another user is refused and told on standard error.
    bool listen(Handler handler);
    bool listening() const;
    // Connections refused because their peer was another user (tests).
    int refusedPeers() const { return refusedPeers_; }

    // Stops listening, removes the socket and gives the lock back.
    void release();

    const InstancePaths& paths() const { return paths_; }

private:
    void acceptConnection();
    void unlock();

    InstancePaths paths_;
    int lockFd_ = -1;
    std::string lockError_;
    std::unique_ptr<QLocalServer> server_;
    std::unique_ptr<QObject> clients_;  // accepted connections, until they close
    Handler handler_;
    int refusedPeers_ = 0;
};

}  // namespace quillmar
