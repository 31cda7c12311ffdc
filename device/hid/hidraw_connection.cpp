// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/hid/hidraw_connection.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace quillmar {
namespace {

// The largest report hidraw hands out.
constexpr std::size_t kMaxReportBytes = 16384;

bool isRetry(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

}  // namespace

long long HidrawWaits::steadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

HidrawConnection::HidrawConnection(HidrawConnectionSetup setup)
    : setup_(std::move(setup)), received_(kMaxReportBytes + 1) {
    struct stat info {};
    isSocket_ = ::fstat(setup_.device.get(), &info) == 0 && S_ISSOCK(info.st_mode);
}

bool HidrawConnection::belongsHere(std::uint8_t reportId) const {
    return std::find(setup_.reportIds.begin(), setup_.reportIds.end(), reportId) !=
           setup_.reportIds.end();
}

// Waits until the node is ready for `events`, stop() is called, or timeoutMs (counted from
// startMs) has passed. A stop request is consumed by the wait it ends.
HidrawConnection::Wait HidrawConnection::waitFor(short events, int timeoutMs, long long startMs) {
    for (;;) {
        int remaining = -1;
        if (timeoutMs >= 0) {
            const long long left = timeoutMs - (setup_.waits.nowMs() - startMs);
            remaining = static_cast<int>(std::max(0LL, left));
        }
        pollfd fds[2] = {{setup_.stop.get(), POLLIN, 0}, {setup_.device.get(), events, 0}};
        const int ready = setup_.waits.poll(fds, 2, remaining);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Wait::Failed;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t drained =
                ::read(setup_.stop.get(), &count, sizeof count);
            return Wait::Stopped;
        }
        if ((fds[1].revents & events) != 0) {
            return Wait::Ready;
        }
        if ((fds[1].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            return Wait::Failed;  // the device went away
        }
        if (ready == 0 && timeoutMs >= 0 && setup_.waits.nowMs() - startMs >= timeoutMs) {
            return Wait::TimedOut;
        }
    }
}

bool HidrawConnection::read(std::span<std::uint8_t> buffer, std::size_t& transferred,
                            int timeoutMs) {
    transferred = 0;
    if (buffer.empty()) {
        return false;
    }
    const long long start = setup_.waits.nowMs();
    // Unnumbered reports arrive without an id byte; they get a 0 in front.
    const std::size_t idBytes = setup_.numberedReports ? 0 : 1;
    for (;;) {
        if (waitFor(POLLIN, timeoutMs, start) != Wait::Ready) {
            return false;
        }
        const ssize_t count =
            ::read(setup_.device.get(), received_.data() + idBytes, kMaxReportBytes);
        if (count < 0) {
            if (isRetry(errno)) {
                continue;
            }
            return false;
        }
        if (count == 0) {
            return false;  // end of file: nothing more will come
        }
        received_[0] = setup_.numberedReports ? received_[0] : 0;
        if (!belongsHere(received_[0])) {
            continue;  // a report of another collection of the same node
        }
        const std::size_t length = static_cast<std::size_t>(count) + idBytes;
        const std::size_t copied = std::min(length, buffer.size());
        std::copy_n(received_.begin(), copied, buffer.begin());
        // A short report leaves nothing of an earlier one behind it.
        std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(copied), buffer.end(), 0);
        transferred = copied;
        return true;
    }
}

bool HidrawConnection::write(std::span<const std::uint8_t> report, std::size_t& transferred,
                             int timeoutMs) {
    transferred = 0;
    // hidraw takes the report id as the first byte, 0 when the device numbers no reports.
    if (report.empty() || (setup_.numberedReports ? !belongsHere(report[0]) : report[0] != 0)) {
        return false;
    }
    const long long start = setup_.waits.nowMs();
    for (;;) {
        if (waitFor(POLLOUT, timeoutMs, start) != Wait::Ready) {
            return false;
        }
        const ssize_t count =
            isSocket_ ? ::send(setup_.device.get(), report.data(), report.size(), MSG_NOSIGNAL)
                      : ::write(setup_.device.get(), report.data(), report.size());
        if (count < 0) {
            if (isRetry(errno)) {
                continue;
            }
            return false;
        }
        transferred = static_cast<std::size_t>(count);
        return transferred == report.size();
    }
}

void HidrawConnection::stop() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(setup_.stop.get(), &one, sizeof one);
}

}  // namespace quillmar
