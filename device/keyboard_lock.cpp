// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/keyboard_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace quillmar {
namespace {

// Without inotify (a file system that has none) a waiting taker looks again this often.
constexpr int kRetryWithoutEventsMs = 50;
// With inotify it looks again this often as well, only in case an event was missed.
constexpr int kRecheckMs = 2000;

// Closes the descriptor when destroyed unless release() handed it on; a negative descriptor is
// never closed.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

enum class TryResult { Locked, Busy, Error };

// Exclusive and non-blocking; an interrupted call is retried. Busy means another open of the file
// holds the lock; on Error, errno is left for the caller's message.
TryResult tryLock(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return TryResult::Locked;
        }
        if (errno == EINTR) {
            continue;
        }
        return errno == EWOULDBLOCK ? TryResult::Busy : TryResult::Error;
    }
}

// Empties the non-blocking inotify queue until read reports nothing, so the next poll waits for a
// new event.
void drain(int fd) {
    std::array<char, 4096> events{};
    while (::read(fd, events.data(), events.size()) > 0) {
    }
}

}  // namespace

KeyboardLockHold::KeyboardLockHold(Outcome outcome, int fd, std::string error)
    : outcome_(outcome), fd_(fd), error_(std::move(error)) {}

KeyboardLockHold::~KeyboardLockHold() {
    release();
}

// The source is left Unused with no descriptor, so its destructor closes nothing.
KeyboardLockHold::KeyboardLockHold(KeyboardLockHold&& other) noexcept
    : outcome_(other.outcome_), fd_(std::exchange(other.fd_, -1)), error_(std::move(other.error_)) {
    other.outcome_ = Outcome::Unused;
}

// The lock held now is released before the other's is taken; a self-move changes nothing.
KeyboardLockHold& KeyboardLockHold::operator=(KeyboardLockHold&& other) noexcept {
    if (this != &other) {
        release();
        outcome_ = std::exchange(other.outcome_, Outcome::Unused);
        fd_ = std::exchange(other.fd_, -1);
        error_ = std::move(other.error_);
    }
    return *this;
}

void KeyboardLockHold::release() {
    if (fd_ >= 0) {
        // Closing (not LOCK_UN) is what a waiting taker's inotify watch sees.
        ::close(fd_);
        fd_ = -1;
    }
}

KeyboardLock::KeyboardLock(std::filesystem::path file) : file_(std::move(file)) {}

void KeyboardLock::setWaitNotice(std::function<void()> notice) {
    waitNotice_ = std::move(notice);
}

void KeyboardLock::setProblemHandler(std::function<void(const std::string&)> handler) {
    problemHandler_ = std::move(handler);
}

// The handler hears only the first failure of this object; every failure still returns its own
// message.
KeyboardLockHold KeyboardLock::failed(std::string error) {
    if (problemHandler_) {
        std::call_once(problemReported_, [&] { problemHandler_(error); });
    }
    return KeyboardLockHold(KeyboardLockHold::Outcome::Failed, -1, std::move(error));
}

// Returns the descriptor, or -1 with `failure` set to the Failed hold.
int KeyboardLock::openFile(KeyboardLockHold& failure) {
    const std::string path = file_.string();
    // Opened for writing, so that its close wakes the takers that wait for it.
    Fd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.valid()) {
        failure = failed("cannot open the keyboard lock " + path + ": " + std::strerror(errno));
        return -1;
    }
    struct stat opened {};
    // Only a regular file owned by the effective user is accepted.
    if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_uid != ::geteuid()) {
        failure = failed("the keyboard lock " + path + " is not a file of your own");
        return -1;
    }
    return fd.release();
}

// One attempt without waiting or notice. On Busy the descriptor is closed here, and that
// close-after-write is seen by waiting takers, which then only look again.
KeyboardLockHold KeyboardLock::tryTake() {
    using Outcome = KeyboardLockHold::Outcome;
    KeyboardLockHold failure;
    Fd fd(openFile(failure));
    if (!fd.valid()) {
        return failure;
    }
    switch (tryLock(fd.get())) {
        case TryResult::Locked:
            return KeyboardLockHold(Outcome::Held, fd.release(), {});
        case TryResult::Error:
            return failed("cannot lock " + file_.string() + ": " + std::strerror(errno));
        case TryResult::Busy:
            break;
    }
    return KeyboardLockHold(Outcome::Busy, -1, {});
}

KeyboardLockHold KeyboardLock::take(std::stop_token stop) {
    using Outcome = KeyboardLockHold::Outcome;
    // A stop already requested returns before the file is touched.
    if (stop.stop_requested()) {
        return KeyboardLockHold(Outcome::Stopped, -1, {});
    }
    const std::string path = file_.string();
    KeyboardLockHold failure;
    Fd fd(openFile(failure));
    if (!fd.valid()) {
        return failure;
    }
    switch (tryLock(fd.get())) {
        case TryResult::Locked:
            return KeyboardLockHold(Outcome::Held, fd.release(), {});
        case TryResult::Error:
            return failed("cannot lock " + path + ": " + std::strerror(errno));
        case TryResult::Busy:
            break;
    }

    // Another program (or thread) has the keyboard. Wake on the holder's close of the file or on
    // the stop request; the watch is set before the next look, so no close is missed.
    if (waitNotice_) {
        waitNotice_();
    }
    // The stop callback writes to this eventfd to wake the poll below.
    Fd wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake.valid()) {
        return failed(std::string("cannot wait for the keyboard lock: ") + std::strerror(errno));
    }
    Fd events(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
    // Without inotify the poll watches only the stop eventfd and the loop retries every 50 ms.
    const bool watching =
        events.valid() && ::inotify_add_watch(events.get(), path.c_str(), IN_CLOSE_WRITE) >= 0;
    // Declared after wake, so it is unregistered before wake is closed; if stop is already
    // requested it writes at once.
    std::stop_callback onStop(stop, [&wake] {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake.get(), &one, sizeof one);
    });
    for (;;) {
        if (stop.stop_requested()) {
            return KeyboardLockHold(Outcome::Stopped, -1, {});
        }
        switch (tryLock(fd.get())) {
            case TryResult::Locked:
                return KeyboardLockHold(Outcome::Held, fd.release(), {});
            case TryResult::Error:
                return failed("cannot lock " + path + ": " + std::strerror(errno));
            case TryResult::Busy:
                break;
        }
        // poll ignores a negative descriptor, so the unused slot costs nothing. The eventfd is
        // never read: once stop is signalled poll returns at once and the stop check ends the
        // loop.
        std::array<pollfd, 2> waits{pollfd{wake.get(), POLLIN, 0},
                                    pollfd{watching ? events.get() : -1, POLLIN, 0}};
        // With inotify the timeout only bounds a missed event to one more look after 2 s.
        const int ready =
            ::poll(waits.data(), waits.size(), watching ? kRecheckMs : kRetryWithoutEventsMs);
        // A timeout or poll error just leads to another try of the lock.
        if (ready > 0 && watching && (waits[1].revents & POLLIN) != 0) {
            drain(events.get());
        }
    }
}

// A null lock gives a default-constructed hold without touching any file.
KeyboardLockHold takeKeyboardLock(KeyboardLock* lock, std::stop_token stop) {
    return lock != nullptr ? lock->take(stop) : KeyboardLockHold();
}

}  // namespace quillmar
