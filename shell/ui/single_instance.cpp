#include "shell/ui/single_instance.h"

#include <poll.h>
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
#include <string>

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

}  // namespace

InstanceSignal openSignal() {
    return {WM_MAIN_OPEN, kTagOpen};
}

InstanceSignal killSignal() {
    return {WM_MAIN_KILL, kTagKill};
}

InstanceSignal commandSignal(int command) {
    return {kCommandMessage, static_cast<std::uint64_t>(command)};
}

bool isAcceptedSignal(const InstanceSignal& signal) {
    if (signal == openSignal() || signal == killSignal()) {
        return true;
    }
    return signal == commandSignal(kCommandExit) ||
           signal == commandSignal(kCommandFirmwareUpdate) ||
           signal == commandSignal(kCommandTrayTooltip);
}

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

InstancePaths defaultInstancePaths() {
    std::filesystem::path folder = xdgRuntimeDir();
    if (folder.empty()) {
        folder =
            std::filesystem::temp_directory_path() / ("quillmar-" + std::to_string(::getuid()));
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        ::chmod(folder.c_str(), 0700);
    }
    const std::string name = kInstanceName;
    return InstancePaths{folder / (name + ".lock"), folder / (name + ".socket")};
}

SignalResult signalRunningInstance(const InstancePaths& paths, const InstanceSignal& signal,
                                   int answerTimeoutMs) {
    // Plain POSIX: a second start needs neither a display nor an event loop.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = paths.socketFile.string();
    if (socketPath.size() >= sizeof address.sun_path) {
        return SignalResult::NoInstance;
    }
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return SignalResult::NoInstance;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return SignalResult::NoInstance;
    }
    const auto bytes = encodeSignal(signal);
    std::size_t sent = 0;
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
    return answer == kSignalHandled ? SignalResult::Handled : SignalResult::Refused;
}

SingleInstance::SingleInstance(InstancePaths paths)
    : paths_(std::move(paths)), clients_(std::make_unique<QObject>()) {}

SingleInstance::~SingleInstance() {
    release();
}

bool SingleInstance::tryLock() {
    if (lock_ && lock_->isLocked()) {
        return true;
    }
    lock_ = std::make_unique<QLockFile>(qPath(paths_.lockFile));
    // Only a lock whose process is gone is stale, however old it is.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        lock_.reset();
        return false;
    }
    ::chmod(paths_.lockFile.c_str(), 0600);
    return true;
}

bool SingleInstance::locked() const {
    return lock_ && lock_->isLocked();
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

void SingleInstance::release() {
    if (server_) {
        server_->close();
        server_.reset();
    }
    if (lock_) {
        lock_->unlock();
        lock_.reset();
    }
}

}  // namespace quillmar
