// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/control_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "sim/control_commands.h"

namespace quillmar::sim {
namespace {

using Clock = std::chrono::steady_clock;

// Both names are joined to the folder that controlLocationIn checks, so the socket and its lock
// always sit side by side.
constexpr const char* kSocketName = "quillmar-sim.socket";
constexpr const char* kLockName = "quillmar-sim.lock";

// A file descriptor closed with its owner.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // The moved-from owner is left at -1, so its destructor closes nothing.
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    // Swapping hands this object's old descriptor to `other`, which closes it when it is
    // destroyed.
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Reads errno, so it must be called straight after the failing call, before anything else can
// change errno.
std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// sun_path must hold the text and its terminating zero, so a path of exactly sizeof sun_path
// characters is already refused; the copy of size + 1 bytes includes that zero.
bool fillAddress(const std::filesystem::path& path, sockaddr_un& address) {
    const std::string text = path.string();
    if (text.size() >= sizeof address.sun_path) {
        return false;
    }
    address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

// The folder belongs to this user and nobody else may create or remove names in it.
bool privateFolder(const std::filesystem::path& folder, std::string& error) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        error = systemError("the folder " + folder.string() + " cannot be used");
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        error = folder.string() + " is not a folder";
        return false;
    }
    // Only the owner and the group and other write bits are checked; read and search bits for
    // others are allowed.
    if (info.st_uid != ::getuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        error = "the folder " + folder.string() +
                " is not private to you (it must belong to you and be writable by you alone)";
        return false;
    }
    return true;
}

// Sends all of text, or gives up.
bool sendAll(int fd, std::string_view text) {
    while (!text.empty()) {
        // MSG_NOSIGNAL makes a peer that has closed give an error here instead of a SIGPIPE that
        // would end the program; a return of 0 is also treated as failure so the loop cannot spin.
        const ssize_t sent = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Line means a complete line within kMaxControlLine; TooLong, Closed, TimedOut and Stopped each
// end the read without one.
enum class LineResult { Line, TooLong, Closed, TimedOut, Stopped };

// Reads up to a line break, waiting until `deadline`; `stopFd` (when valid) ends the wait.
LineResult readLine(int fd, int stopFd, Clock::time_point deadline, std::string& line) {
    line.clear();
    char buffer[256];
    for (;;) {
        // The time left is worked out again on every pass, so interruptions and partial reads
        // never stretch the wait past `deadline`; under one millisecond left counts as timed out.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return LineResult::TimedOut;
        }
        pollfd wait[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        // With stopFd at -1 only the first entry is passed to poll, so the second entry is
        // ignored.
        const int ready = ::poll(wait, stopFd >= 0 ? 2 : 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0) {
            return LineResult::Closed;
        }
        // Stop is checked before the socket's data, so a stop wins even when a request is waiting
        // to be read.
        if (stopFd >= 0 && wait[1].revents != 0) {
            return LineResult::Stopped;
        }
        // A poll timeout loops back, and the next pass returns TimedOut because no time is left.
        if (ready == 0) {
            continue;
        }
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        // EAGAIN is possible because the server's client sockets are non-blocking; poll can report
        // readiness that recv then does not find.
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (got <= 0) {
            return LineResult::Closed;
        }
        line.append(buffer, static_cast<std::size_t>(got));
        if (const std::size_t end = line.find('\n'); end != std::string::npos) {
            // Anything received after the first line break is dropped, since each connection
            // carries exactly one line.
            line.resize(end);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            // The limit applies to the line without its break and without a trailing carriage
            // return.
            return line.size() > kMaxControlLine ? LineResult::TooLong : LineResult::Line;
        }
        // Without a break the read stops once the text passes the limit, so the buffer never grows
        // beyond kMaxControlLine plus one recv of 256 bytes.
        if (line.size() > kMaxControlLine) {
            return LineResult::TooLong;
        }
    }
}

// SO_PEERCRED gives the user of the process at the other end of a connected Unix socket; a short
// answer is taken as failure.
bool peerUser(int fd, uid_t& user) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials) {
        return false;
    }
    user = credentials.uid;
    return true;
}

}  // namespace

// Members are destroyed in reverse order, so the stop event and listener are closed before the
// lock file, and the lock is given up last.
struct ControlServer::Descriptors {
    FileDescriptor lock;
    FileDescriptor listener;
    FileDescriptor stop;
};

std::optional<ControlLocation> controlLocationIn(const std::filesystem::path& folder, bool create,
                                                 std::string& error) {
    // The folder is made only when asked; an existing one is accepted here and then judged by
    // privateFolder, whoever made it.
    if (create && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = systemError("the folder " + folder.string() + " cannot be made");
        return std::nullopt;
    }
    if (!privateFolder(folder, error)) {
        return std::nullopt;
    }
    ControlLocation location{folder / kSocketName, folder / kLockName};
    // The address is filled only to check that the socket path fits before anyone tries to use it.
    sockaddr_un address{};
    if (!fillAddress(location.socket, address)) {
        error = "the socket path " + location.socket.string() + " is too long";
        return std::nullopt;
    }
    return location;
}

std::optional<ControlLocation> controlLocation(bool create, std::string& error) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // The runtime folder counts only when the variable is set, non-empty and absolute, and it is
    // never created here.
    if (runtime != nullptr && *runtime != '\0' && std::filesystem::path(runtime).is_absolute()) {
        return controlLocationIn(runtime, false, error);
    }
    // Without a runtime folder: the folder of the single-instance channel's fallback, which only
    // the user may own.
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) {
        temp = "/tmp";
    }
    // For example, user id 1000 gives the folder quillmar-1000 below the temporary folder, or
    // below /tmp when the temporary folder cannot be found.
    return controlLocationIn(temp / ("quillmar-" + std::to_string(::getuid())), create, error);
}

// The lock is taken before anything touches the socket name; each failure returns nullptr, and
// `descriptors` closes whatever was already opened, while failures after bind also remove the
// socket name.
std::unique_ptr<ControlServer> ControlServer::start(SimulatedKeyboard& keyboard,
                                                    ControlServerOptions options,
                                                    std::string& error) {
    auto descriptors = std::make_unique<Descriptors>();
    const ControlLocation& location = options.location;
    // O_NOFOLLOW refuses a symbolic link at the lock path, so the lock cannot be redirected to
    // another file.
    descriptors->lock = FileDescriptor(
        ::open(location.lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!descriptors->lock.valid()) {
        error = systemError("cannot open " + location.lock.string());
        return nullptr;
    }
    // LOCK_NB makes a lock held by another program fail at once with EWOULDBLOCK instead of
    // waiting for it.
    if (::flock(descriptors->lock.get(), LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK
                    ? "another program already serves the simulated keyboard's control channel "
                      "at " +
                          location.socket.string()
                    : systemError("cannot lock " + location.lock.string());
        return nullptr;
    }
    // The lock is ours: a socket still there was left by a program that is gone.
    ::unlink(location.socket.c_str());
    sockaddr_un address{};
    if (!fillAddress(location.socket, address)) {
        error = "the socket path " + location.socket.string() + " is too long";
        return nullptr;
    }
    descriptors->listener =
        FileDescriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!descriptors->listener.valid() ||
        ::bind(descriptors->listener.get(), reinterpret_cast<const sockaddr*>(&address),
               sizeof address) != 0) {
        error = systemError("cannot open the socket " + location.socket.string());
        return nullptr;
    }
    // The mode is set to 0600 before listen, and connections can only be queued after listen; at
    // most 8 connections wait while one client is being answered.
    if (::chmod(location.socket.c_str(), 0600) != 0 ||
        ::listen(descriptors->listener.get(), 8) != 0) {
        error = systemError("cannot listen on " + location.socket.string());
        ::unlink(location.socket.c_str());
        return nullptr;
    }
    // The destructor writes to this event to wake serve and any readLine that is waiting on it.
    descriptors->stop = FileDescriptor(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!descriptors->stop.valid()) {
        error = systemError("cannot make the channel's stop event");
        ::unlink(location.socket.c_str());
        return nullptr;
    }
    // The constructor is private, so the server is built with new here instead of make_unique.
    return std::unique_ptr<ControlServer>(
        new ControlServer(keyboard, std::move(options), std::move(descriptors)));
}

ControlServer::ControlServer(SimulatedKeyboard& keyboard, ControlServerOptions options,
                             std::unique_ptr<Descriptors> descriptors)
    : keyboard_(keyboard), options_(std::move(options)), descriptors_(std::move(descriptors)) {
    // The thread starts only after every member above is set, so serve never sees a half-built
    // server.
    thread_ = std::jthread([this](std::stop_token stop) { serve(stop); });
}

ControlServer::~ControlServer() {
    thread_.request_stop();
    // request_stop alone cannot wake a poll with no timeout, so the event is written too; it is
    // never read, so it stays readable and wakes every later poll as well.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(descriptors_->stop.get(), &one, sizeof one);
    if (thread_.joinable()) {
        thread_.join();
    }
    // Still under the lock: the name is ours to remove.
    ::unlink(options_.location.socket.c_str());
}

// Clients are answered one at a time on this thread, so a slow client holds up the others for up
// to requestTimeoutMs; any poll error other than EINTR ends serving.
void ControlServer::serve(std::stop_token stop) {
    while (!stop.stop_requested()) {
        pollfd wait[2] = {{descriptors_->listener.get(), POLLIN, 0},
                          {descriptors_->stop.get(), POLLIN, 0}};
        const int ready = ::poll(wait, 2, -1);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // The stop event is checked before the listener, so pending connections are not accepted
        // once stopping has begun.
        if (wait[1].revents != 0) {
            return;
        }
        if ((wait[0].revents & POLLIN) != 0) {
            // A failed accept is passed over; the client's socket is closed when `client` goes out
            // of scope after its answer.
            FileDescriptor client(::accept4(descriptors_->listener.get(), nullptr, nullptr,
                                            SOCK_CLOEXEC | SOCK_NONBLOCK));
            if (client.valid()) {
                answer(client.get());
            }
        }
    }
}

void ControlServer::answer(int client) {
    uid_t user = 0;
    // The peer's user is checked before anything is read, so a refused client gets its answer
    // without its request being taken.
    if (!peerUser(client, user) || user != options_.allowedUser) {
        sendAll(client, formatControlReply({false,
                                            "refused: this simulated keyboard takes "
                                            "requests only from the user who started "
                                            "its program"}) +
                            "\n");
        return;
    }
    std::string line;
    // The deadline is per client and starts once the peer has been checked.
    const auto deadline = Clock::now() + std::chrono::milliseconds(options_.requestTimeoutMs);
    ControlReply reply;
    switch (readLine(client, descriptors_->stop.get(), deadline, line)) {
        case LineResult::Line: {
            const std::vector<std::string> words = splitControlLine(line);
            std::string error;
            if (const std::optional<ControlRequest> request = parseControlRequest(words, error)) {
                reply = runControlRequest(keyboard_, *request);
            } else {
                reply = {false, error};
            }
            break;
        }
        case LineResult::TooLong:
            reply = {false, "the request is longer than " + std::to_string(kMaxControlLine) +
                                " characters"};
            break;
        // Closed, TimedOut and Stopped leave the client without a reply; its socket is still
        // closed by serve.
        default:
            return;  // nothing to answer, or the program is stopping
    }
    sendAll(client, formatControlReply(reply) + "\n");
}

ControlSendResult sendControlRequest(const ControlLocation& location, std::string_view line,
                                     ControlReply& reply, int timeoutMs) {
    // The reply is reset first, so NoProgram comes back with empty text.
    reply = {};
    sockaddr_un address{};
    if (!fillAddress(location.socket, address)) {
        reply.text = "the socket path " + location.socket.string() + " is too long";
        return ControlSendResult::Failed;
    }
    // This socket is blocking; only the wait for the answer is bounded, by readLine's deadline.
    FileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.valid()) {
        reply.text = systemError("cannot make a socket");
        return ControlSendResult::Failed;
    }
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // A missing socket name, or a socket left with nobody listening, both mean no program
        // serves the channel.
        if (errno == ENOENT || errno == ECONNREFUSED) {
            return ControlSendResult::NoProgram;
        }
        if (errno == EACCES || errno == EPERM) {
            reply.text = "the channel at " + location.socket.string() + " is not yours";
            return ControlSendResult::Refused;
        }
        reply.text = systemError("cannot connect to " + location.socket.string());
        return ControlSendResult::Failed;
    }
    uid_t server = 0;
    // The server's user is checked before the request is sent, so a request never reaches a
    // program of another user.
    if (!peerUser(fd.get(), server) || server != ::getuid()) {
        reply.text =
            "the program behind " + location.socket.string() + " does not run as your user";
        return ControlSendResult::Refused;
    }
    // A program that refuses us answers at once and closes without reading the request, so a
    // failed send may still leave its answer to read.
    const bool sent = sendAll(fd.get(), std::string(line) + "\n");
    std::string answer;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (readLine(fd.get(), -1, deadline, answer) != LineResult::Line) {
        reply.text = sent ? "the program gave no answer"
                          : "the program closed the channel before it took the request";
        return ControlSendResult::Refused;
    }
    const std::optional<ControlReply> parsed = parseControlReply(answer);
    if (!parsed) {
        reply.text = "the program gave an answer that is not understood: " + answer;
        return ControlSendResult::Refused;
    }
    reply = *parsed;
    return ControlSendResult::Answered;
}

}  // namespace quillmar::sim
