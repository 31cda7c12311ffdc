// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace quillmar {
namespace {

// A client that does not send its signal in this time is dropped.
constexpr int kClientTimeoutMs = 5000;

QString qPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

std::string errorText(int error) {
    return std::strerror(error);
}

// The user id of the process at the other end of a connected local socket, or -1.
long long peerUserId(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials) {
        return -1;
    }
    return static_cast<long long>(credentials.uid);
}

}  // namespace

SingleInstance::SingleInstance(InstancePaths paths)
    : paths_(std::move(paths)), clients_(std::make_unique<QObject>()) {}

SingleInstance::~SingleInstance() {
    release();
}

LockResult SingleInstance::tryLock() {
    if (lockFd_ >= 0) {
        return LockResult::Locked;
    }
    lockError_.clear();
    const std::string path = paths_.lockFile.string();
    // A few rounds: the holder before us may remove the file between our open and our lock.
    for (int round = 0; round < 5; ++round) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            lockError_ = "cannot open the lock file " + path + ": " + errorText(errno);
            return LockResult::Failed;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid()) {
            ::close(fd);
            lockError_ = "the lock file " + path + " is not a file of your own";
            return LockResult::Failed;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) {
                return LockResult::Held;
            }
            lockError_ = "cannot lock " + path + ": " + errorText(error);
            return LockResult::Failed;
        }
        // The lock counts only on the file the path names now.
        struct stat named {};
        if (::stat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino) {
            ::fchmod(fd, 0600);
            // Who holds it, for people looking at the file; the lock itself is the flock.
            const std::string holder = std::to_string(::getpid()) + "\nquillmar\n";
            if (::ftruncate(fd, 0) == 0) {
                [[maybe_unused]] const ssize_t n = ::write(fd, holder.data(), holder.size());
            }
            lockFd_ = fd;
            return LockResult::Locked;
        }
        ::close(fd);
    }
    lockError_ = "the lock file " + path + " keeps being replaced";
    return LockResult::Failed;
}

SignalResult SingleInstance::signalHolder(const InstanceSignal& signal, const ConnectRetry& retry) {
    for (int attempt = 1;; ++attempt) {
        const SignalResult result = signalRunningInstance(paths_, signal);
        if (result != SignalResult::NoInstance) {
            return result;
        }
        switch (tryLock()) {
            case LockResult::Locked:
                return SignalResult::NoInstance;
            case LockResult::Failed:
                return SignalResult::LockFailed;
            case LockResult::Held:
                break;
        }
        // The holder lives but does not listen: it is starting, or it hangs.
        if (attempt >= retry.attempts) {
            return SignalResult::NotListening;
        }
        std::this_thread::sleep_for(retry.pause);
    }
}

bool SingleInstance::listen(Handler handler) {
    handler_ = std::move(handler);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(qPath(paths_.socketFile));
    if (!server_->listen(qPath(paths_.socketFile))) {
        server_.reset();
        return false;
    }
    ::chmod(paths_.socketFile.c_str(), 0600);
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(),
                     [this] { acceptConnection(); });
    return true;
}

bool SingleInstance::listening() const {
    return server_ && server_->isListening();
}

void SingleInstance::acceptConnection() {
    while (server_ && server_->hasPendingConnections()) {
        QLocalSocket* socket = server_->nextPendingConnection();
        // Only programs of our own user may signal us, whatever the socket's mode.
        const long long peer = peerUserId(static_cast<int>(socket->socketDescriptor()));
        if (peer != static_cast<long long>(paths_.userId)) {
            ++refusedPeers_;
            std::fprintf(stderr,
                         "quillmar: refused a connection to %s from user id %lld: only your own "
                         "programs may signal this program\n",
                         paths_.socketFile.c_str(), peer);
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The socket belongs to the client list, so a handler that stops the server (KILL) can
        // still answer.
        socket->setParent(clients_.get());
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(kClientTimeoutMs, socket, [socket] { socket->abort(); });
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (socket->property("answered").toBool()) {
                socket->readAll();
                return;
            }
            if (socket->bytesAvailable() < static_cast<qint64>(kSignalSize)) {
                return;
            }
            std::array<std::uint8_t, kSignalSize> bytes{};
            socket->read(reinterpret_cast<char*>(bytes.data()), kSignalSize);
            socket->setProperty("answered", true);
            const InstanceSignal signal = decodeSignal(bytes);
            const bool accepted = isAcceptedSignal(signal);
            QPointer<QLocalSocket> guard(socket);
            if (accepted && handler_) {
                handler_(signal);
            }
            if (guard) {
                const char answer = static_cast<char>(accepted ? kSignalHandled : kSignalRefused);
                guard->write(&answer, 1);
                guard->flush();
                guard->waitForBytesWritten(1000);
                guard->disconnectFromServer();
            }
        });
    }
}

void SingleInstance::unlock() {
    if (lockFd_ < 0) {
        return;
    }
    // Removed while still held, so a later start never locks a file that is about to go.
    ::unlink(paths_.lockFile.c_str());
    ::close(lockFd_);
    lockFd_ = -1;
}

void SingleInstance::release() {
    if (server_) {
        server_->close();
        server_.reset();
    }
    unlock();
}

}  // namespace quillmar
