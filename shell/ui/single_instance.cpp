/*
 * Implements the per-user single-instance channel in two halves. A starting process calls tryLock.
 * When the lock is held elsewhere, signalHolder sends the 12-byte encoded signal over a blocking
 * POSIX socket and waits for one answer byte, retrying while the holder has the lock but no socket
 * yet. The holder calls listen, which serves a QLocalServer on the window thread: each connection
 * is checked for the same user id, read until a whole signal has arrived, passed to the handler
 * when accepted, then answered and closed.
 */
#include "shell/ui/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

#include "device/window_messages.h"
#include "shell/xdg_dirs.h"

namespace quillmar {
namespace {

constexpr const char* kInstanceName = "RQ40P17C-TK7400QX";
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
    // SO_PEERCRED gives the credentials the peer had when it connected; a failed or short read
    // yields -1, which cannot equal a user id widened from the unsigned uid_t.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials) {
        return -1;
    }
    return static_cast<long long>(credentials.uid);
}

// Closes the socket on every return path of signalRunningInstance, whichever early result is
// taken.
struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
};

}  // namespace

InstanceSignal openSignal() {
    return {WM_MAIN_OPEN, kTagOpen};
}

InstanceSignal killSignal() {
    return {WM_MAIN_KILL, kTagKill};
}

// The command travels in wParam under the generic command message, so commandSignal(32779) is
// {0x0111, 32779}.
InstanceSignal commandSignal(int command) {
    return {kCommandMessage, static_cast<std::uint64_t>(command)};
}

// Both fields must match, so the command message carrying any number other than the three listed
// commands is refused, as is OPEN's message with another tag.
bool isAcceptedSignal(const InstanceSignal& signal) {
    if (signal == openSignal() || signal == killSignal()) {
        return true;
    }
    return signal == commandSignal(kCommandExit) ||
           signal == commandSignal(kCommandFirmwareUpdate) ||
           signal == commandSignal(kCommandTrayTooltip);
}

// Little-endian whatever the host order: message 0x0111 becomes the bytes 11 01 00 00, followed by
// the eight wParam bytes, lowest first.
std::array<std::uint8_t, kSignalSize> encodeSignal(const InstanceSignal& signal) {
    std::array<std::uint8_t, kSignalSize> bytes{};
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[i] = static_cast<std::uint8_t>(signal.message >> (8 * i));
    }
    for (std::size_t i = 0; i < 8; ++i) {
        bytes[4 + i] = static_cast<std::uint8_t>(signal.wParam >> (8 * i));
    }
    return bytes;
}

// Inverse of encodeSignal; it starts from a zeroed InstanceSignal so that the ORs assemble each
// field from its bytes alone.
InstanceSignal decodeSignal(const std::array<std::uint8_t, kSignalSize>& bytes) {
    InstanceSignal signal;
    for (std::size_t i = 0; i < 4; ++i) {
        signal.message |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    }
    for (std::size_t i = 0; i < 8; ++i) {
        signal.wParam |= static_cast<std::uint64_t>(bytes[4 + i]) << (8 * i);
    }
    return signal;
}

std::string privateFolderProblem(const std::filesystem::path& folder, uid_t user) {
    struct stat info {};
    // lstat rather than stat, so a symbolic link is reported as itself instead of being followed
    // to a folder that might pass.
    if (::lstat(folder.c_str(), &info) != 0) {
        return "the folder " + folder.string() + " cannot be read: " + errorText(errno);
    }
    std::string what;
    if (S_ISLNK(info.st_mode)) {
        what = "it is a symbolic link";
    } else if (!S_ISDIR(info.st_mode)) {
        what = "it is not a folder";
    } else if (info.st_uid != user) {
        what = "it belongs to user id " + std::to_string(info.st_uid);
    } else if ((info.st_mode & 07777) != 0700) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        what = std::string("its mode is ") + mode;
    } else {
        return {};
    }
    return "the folder " + folder.string() +
           " that holds the single-instance lock is not private (" + what +
           "); it must be a folder of your own with mode 0700, not a symbolic link. Remove it, "
           "or start the program in a desktop session that sets XDG_RUNTIME_DIR";
}

// With XDG_RUNTIME_DIR set, that folder is used as it is and folderProblem stays empty; only the
// fallback folder is inspected by privateFolderProblem.
InstancePaths defaultInstancePaths() {
    InstancePaths paths;
    paths.userId = ::geteuid();
    std::filesystem::path folder = xdgRuntimeDir();
    if (folder.empty()) {
        std::error_code ec;
        folder =
            std::filesystem::temp_directory_path(ec) / ("quillmar-" + std::to_string(paths.userId));
        // Made private from the start; one that exists already is checked as it stands.
        ::mkdir(folder.c_str(), 0700);
        paths.folderProblem = privateFolderProblem(folder, paths.userId);
    }
    // Both files take the same base name, so every start that uses the same folder meets the same
    // lock and the same socket.
    const std::string name = kInstanceName;
    paths.lockFile = folder / (name + ".lock");
    paths.socketFile = folder / (name + ".socket");
    return paths;
}

SignalResult signalRunningInstance(const InstancePaths& paths, const InstanceSignal& signal,
                                   int answerTimeoutMs) {
    // Plain POSIX: a second start needs neither a display nor an event loop.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = paths.socketFile.string();
    // sun_path must also hold the terminating zero, which the zero-initialized address already
    // supplies. A path too long to fit is reported as no running instance.
    if (socketPath.size() >= sizeof address.sun_path) {
        return SignalResult::NoInstance;
    }
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return SignalResult::NoInstance;
    }
    FdCloser closer{fd};
    // A missing socket, or a stale file whose listener is gone, reads as NoInstance; signalHolder
    // settles that case by trying the lock.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return SignalResult::NoInstance;
    }
    // Our signal goes only to a program of our own user.
    if (peerUserId(fd) != static_cast<long long>(paths.userId)) {
        return SignalResult::ForeignListener;
    }
    const auto bytes = encodeSignal(signal);
    std::size_t sent = 0;
    // send may write only part of the 12 bytes, so the loop resumes where it stopped and retries
    // on EINTR. MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE.
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) {
                continue;
            }
            return SignalResult::NoAnswer;
        }
        sent += static_cast<std::size_t>(n);
    }
    // Waits up to answerTimeoutMs for the single answer byte; after EINTR, poll is called again
    // with the full timeout. A timeout or an error is NoAnswer.
    pollfd wait{fd, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&wait, 1, answerTimeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) {
        return SignalResult::NoAnswer;
    }
    std::uint8_t answer = 0;
    if (::recv(fd, &answer, 1, 0) != 1) {
        return SignalResult::NoAnswer;
    }
    // Any byte other than kSignalHandled counts as Refused.
    return answer == kSignalHandled ? SignalResult::Handled : SignalResult::Refused;
}

// clients_ is a plain QObject that parents the accepted sockets, so they can outlive server_ when
// a handler closes it.
SingleInstance::SingleInstance(InstancePaths paths)
    : paths_(std::move(paths)), clients_(std::make_unique<QObject>()) {}

SingleInstance::~SingleInstance() {
    release();
}

LockResult SingleInstance::tryLock() {
    // A second call while the lock is held keeps the same descriptor and reports Locked.
    if (lockFd_ >= 0) {
        return LockResult::Locked;
    }
    lockError_.clear();
    const std::string path = paths_.lockFile.string();
    // A few rounds: the holder before us may remove the file between our open and our lock.
    for (int round = 0; round < 5; ++round) {
        // O_NOFOLLOW refuses a symbolic link at the lock path; mode 0600 applies only when the
        // file is created here.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            lockError_ = "cannot open the lock file " + path + ": " + errorText(errno);
            return LockResult::Failed;
        }
        struct stat opened {};
        // Anything but a regular file owned by this effective user is rejected before flock, so
        // the lock is never taken on a file placed by someone else.
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid()) {
            ::close(fd);
            lockError_ = "the lock file " + path + " is not a file of your own";
            return LockResult::Failed;
        }
        // LOCK_NB makes a live holder show up at once as EWOULDBLOCK, which becomes Held, instead
        // of blocking this start.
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
        // Comparing device and inode catches a file that the previous holder unlinked in unlock
        // after our open. A lock on such a detached file would guard nothing, so the descriptor is
        // closed and the path is opened again.
        if (::stat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino) {
            ::fchmod(fd, 0600);
            // Who holds it, for people looking at the file; the lock itself is the flock.
            const std::string holder = std::to_string(::getpid()) + "\nquillmar\n";
            // Truncating first keeps a longer earlier text from trailing after the new one; a
            // failed write leaves the lock in force.
            if (::ftruncate(fd, 0) == 0) {
                [[maybe_unused]] const ssize_t n = ::write(fd, holder.data(), holder.size());
            }
            lockFd_ = fd;
            return LockResult::Locked;
        }
        ::close(fd);
    }
    // Five rounds in a row found the path naming a different file from the one locked.
    lockError_ = "the lock file " + path + " keeps being replaced";
    return LockResult::Failed;
}

// Each round tries the socket first and the lock only when nobody answers. A free lock is
// therefore taken by this object and reported as NoInstance. With the default 100 attempts 50 ms
// apart, a holder has about five seconds to start listening.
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
    // UserAccessOption limits the socket to this user, and the chmod after listen sets mode 0600
    // on the file explicitly.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Clears a socket file left behind, since listen fails on a name that is already in use.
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
    // One newConnection signal may cover several pending sockets, so all of them are drained here.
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
            // abort drops the connection without an answer, and deleteLater frees the socket once
            // control is back in the event loop.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The socket belongs to the client list, so a handler that stops the server (KILL) can
        // still answer.
        socket->setParent(clients_.get());
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The socket is the timer's context, so the timeout is cancelled when the socket is
        // deleted first.
        QTimer::singleShot(kClientTimeoutMs, socket, [socket] { socket->abort(); });
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            // After the one answer, further bytes are read and discarded so that they do not pile
            // up in the buffer.
            if (socket->property("answered").toBool()) {
                socket->readAll();
                return;
            }
            // readyRead may deliver the 12 bytes in pieces; nothing is read until all of them are
            // buffered.
            if (socket->bytesAvailable() < static_cast<qint64>(kSignalSize)) {
                return;
            }
            std::array<std::uint8_t, kSignalSize> bytes{};
            socket->read(reinterpret_cast<char*>(bytes.data()), kSignalSize);
            // Marked before the handler runs, so bytes arriving during a nested event loop in the
            // handler are never taken as a second signal.
            socket->setProperty("answered", true);
            const InstanceSignal signal = decodeSignal(bytes);
            const bool accepted = isAcceptedSignal(signal);
            // The handler may tear things down (KILL stops the server), so the QPointer shows
            // whether the socket still exists before it is answered.
            QPointer<QLocalSocket> guard(socket);
            if (accepted && handler_) {
                handler_(signal);
            }
            if (guard) {
                // signalRunningInstance blocks on this single byte; waitForBytesWritten pushes it
                // out, for up to one second, before the connection is closed.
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
    // Both steps check what they release, so calls after the first do nothing.
    if (server_) {
        server_->close();
        server_.reset();
    }
    unlock();
}

}  // namespace quillmar
