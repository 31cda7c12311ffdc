// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/hid/fd_hotplug_events.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace quillmar {

FdHotplugEvents::FdHotplugEvents(int fd, Drain drain, std::shared_ptr<void> keepAlive)
    : fd_(fd),
      drain_(std::move(drain)),
      keepAlive_(std::move(keepAlive)),
      stop_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

HotplugEvents::Wake FdHotplugEvents::wait(std::stop_token stop) {
    // A negative fd, a stop eventfd that could not be made or an empty drain reports Failed at
    // once, without polling.
    if (fd_ < 0 || !stop_.valid() || !drain_) {
        return Wake::Failed;
    }
    // A stop requested before the wait makes the eventfd readable at once.
    std::stop_callback wake(stop, [this] {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(stop_.get(), &one, sizeof one);
    });
    for (;;) {
        pollfd fds[2] = {{fd_, POLLIN, 0}, {stop_.get(), POLLIN, 0}};
        // The wait has no timeout; an interrupted poll is simply repeated.
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Wake::Failed;
        }
        // The stop is checked first, so it wins when both descriptors are ready; reading the
        // eventfd resets its counter to zero.
        if ((fds[1].revents & POLLIN) != 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t read = ::read(stop_.get(), &count, sizeof count);
            return Wake::Stopped;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            // A drain that reports Broken ends the wait as Failed.
            return drain_() == Drained::Events ? Wake::Changed : Wake::Failed;
        }
        // Errors without readable data end the wait; any other wakeup polls again.
        if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            return Wake::Failed;
        }
    }
}

}  // namespace quillmar
