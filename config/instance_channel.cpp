// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/instance_channel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "config/instance_ids.h"
#include "config/runtime_folder.h"

namespace quillmar {
namespace {

// Base name of the lock file and the socket file in the runtime folder.
constexpr const char* kInstanceName = "RQ40P17C-TK7400QX";

// The user id of the process at the other end of a connected local socket, or -1.
long long peerUserId(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // SO_PEERCRED gives the credentials of the peer as they were at connect time. An answer of an
    // unexpected size counts as failure.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials) {
        return -1;
    }
    return static_cast<long long>(credentials.uid);
}

// Closes the socket on every return path after it was created.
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

InstanceSignal commandSignal(int command) {
    return {kCommandMessage, static_cast<std::uint64_t>(command)};
}

InstanceSignal keyboardChangedSignal() {
    return {WM_MAIN_PROFILE, kTagKeyboardChanged};
}

// Compares the whole signal, message and tag together. A known message with another tag is
// refused, and so is any command number other than these three.
bool isAcceptedSignal(const InstanceSignal& signal) {
    if (signal == openSignal() || signal == killSignal() || signal == keyboardChangedSignal()) {
        return true;
    }
    return signal == commandSignal(kCommandExit) ||
           signal == commandSignal(kCommandFirmwareUpdate) ||
           signal == commandSignal(kCommandTrayTooltip);
}

// Little-endian whatever the host: byte i holds bits 8i to 8i+7. For example, message 0x0111
// becomes the bytes 11 01 00 00.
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

// The inverse of encodeSignal, so decoding an encoded signal gives it back unchanged.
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

// The paths are built even when folderProblem is set, so the caller has to check it.
InstancePaths defaultInstancePaths() {
    const RuntimeFolder folder = userRuntimeFolder();
    InstancePaths paths;
    paths.userId = folder.userId;
    paths.folderProblem = folder.problem;
    const std::string name = kInstanceName;
    paths.lockFile = folder.path / (name + ".lock");
    paths.socketFile = folder.path / (name + ".socket");
    return paths;
}

SignalResult signalRunningInstance(const InstancePaths& paths, const InstanceSignal& signal,
                                   int answerTimeoutMs) {
    // Plain POSIX: a second start needs neither a display nor an event loop.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = paths.socketFile.string();
    // sun_path must keep room for the terminating NUL, which the zero-initialised address
    // supplies. A path that would fill it reads as no instance.
    if (socketPath.size() >= sizeof address.sun_path) {
        return SignalResult::NoInstance;
    }
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    // SOCK_CLOEXEC keeps child processes from inheriting the socket.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return SignalResult::NoInstance;
    }
    FdCloser closer{fd};
    // With no listener, or only a stale socket file, connect fails.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return SignalResult::NoInstance;
    }
    // Our signal goes only to a program of our own user.
    if (peerUserId(fd) != static_cast<long long>(paths.userId)) {
        return SignalResult::ForeignListener;
    }
    const auto bytes = encodeSignal(signal);
    std::size_t sent = 0;
    // Loops over partial sends and retries on EINTR. MSG_NOSIGNAL makes a closed peer return an
    // error instead of raising SIGPIPE, and a return of 0 also ends as NoAnswer.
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
    // Each EINTR retry starts the full answerTimeoutMs again. A return of 0 means the time ran
    // out.
    do {
        ready = ::poll(&wait, 1, answerTimeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) {
        return SignalResult::NoAnswer;
    }
    std::uint8_t answer = 0;
    // A closed connection (0) or an error gives NoAnswer.
    if (::recv(fd, &answer, 1, 0) != 1) {
        return SignalResult::NoAnswer;
    }
    // Any byte other than kSignalHandled counts as Refused, not only kSignalRefused.
    return answer == kSignalHandled ? SignalResult::Handled : SignalResult::Refused;
}

}  // namespace quillmar
