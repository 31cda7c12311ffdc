// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// HidrawWaits for tests: a bounded wait is never spent. Each one is recorded with its timeout;
// what is ready is answered at once, and when nothing is, the wait counts as having run to its
// end on a clock of the test's own. A wait without limit really waits, so that another thread
// can end it; the test can wait until one does.
#pragma once

#include <poll.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "device/hid/hidraw_connection.h"

namespace quillmar::test_hidraw {

class RecordedWaits {
public:
    // The clock moves this far when a bounded wait finds something ready.
    static constexpr long long kReadyAfterMs = 40;

    // The waits to hand to the backend; the object must outlive the connections.
    HidrawWaits waits() {
        HidrawWaits waits;
        waits.poll = [this](pollfd* fds, nfds_t count, int timeoutMs) {
            return poll(fds, count, timeoutMs);
        };
        waits.nowMs = [this] {
            std::lock_guard lock(mutex_);
            return nowMs_;
        };
        return waits;
    }
    // The timeouts of the bounded waits asked for, in order.
    std::vector<int> timeouts() const {
        std::lock_guard lock(mutex_);
        return timeouts_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        timeouts_.clear();
    }
    // Until a wait without limit is waiting; false when `bound` passed first.
    bool waitUntilWaiting(std::chrono::milliseconds bound = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, bound, [this] { return unbounded_ > 0; });
    }

private:
    int poll(pollfd* fds, nfds_t count, int timeoutMs) {
        if (timeoutMs < 0) {
            {
                std::lock_guard lock(mutex_);
                ++unbounded_;
                changed_.notify_all();
            }
            const int ready = ::poll(fds, count, -1);
            std::lock_guard lock(mutex_);
            --unbounded_;
            return ready;
        }
        const int ready = ::poll(fds, count, 0);
        std::lock_guard lock(mutex_);
        timeouts_.push_back(timeoutMs);
        nowMs_ += ready != 0 ? std::min<long long>(kReadyAfterMs, timeoutMs) : timeoutMs;
        return ready;
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> timeouts_;
    long long nowMs_ = 1'000'000;
    int unbounded_ = 0;
};

}  // namespace quillmar::test_hidraw
