// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A Pause for the device tests: it records every wait the code asks for and lets it pass without
// spending the time asked for, or holds waits of one length until the test releases them. Tests
// then assert the waits that were asked for, never the time that passed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <thread>
#include <vector>

#include "device/pause.h"

namespace quillmar::testing {

class RecordingPause {
public:
    using Duration = std::chrono::milliseconds;

    // The Pause to hand to the code under test; the object must outlive it.
    Pause pause() {
        return [this](Duration duration, std::stop_token stop) { return wait(duration, stop); };
    }

    std::vector<Duration> waits() const {
        std::lock_guard lock(mutex_);
        return waits_;
    }
    std::size_t count(Duration duration) const {
        std::lock_guard lock(mutex_);
        std::size_t n = 0;
        for (const Duration d : waits_) {
            n += d == duration ? 1u : 0u;
        }
        return n;
    }

    // Waits of this length block from now on until release() or a stop request.
    void hold(Duration duration) {
        std::lock_guard lock(mutex_);
        held_ = duration;
    }
    void release() {
        std::lock_guard lock(mutex_);
        held_.reset();
        changed_.notify_all();
    }
    // Until a thread waits in a held pause; false when `bound` passed first.
    bool waitUntilHeld(Duration bound = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, bound, [this] { return parked_ > 0; });
    }
    // Until at least `n` waits of this length were asked for; false when `bound` passed first.
    bool waitForCount(Duration duration, std::size_t n, Duration bound = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, bound, [&] {
            std::size_t seen = 0;
            for (const Duration d : waits_) {
                seen += d == duration ? 1u : 0u;
            }
            return seen >= n;
        });
    }

    // Until waits of this length have come from at least `threads` different threads (the device
    // watch and its event listener both wait for the next scan); false when `bound` passed first.
    bool waitForThreads(Duration duration, std::size_t threads,
                        Duration bound = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, bound, [&] {
            std::set<std::thread::id> seen;
            for (const auto& [d, thread] : waiters_) {
                if (d == duration) {
                    seen.insert(thread);
                }
            }
            return seen.size() >= threads;
        });
    }

private:
    bool wait(Duration duration, std::stop_token stop) {
        std::unique_lock lock(mutex_);
        waits_.push_back(duration);
        waiters_.emplace_back(duration, std::this_thread::get_id());
        changed_.notify_all();
        if (held_ == duration) {
            ++parked_;
            changed_.notify_all();
            changed_.wait(lock, stop, [&] { return held_ != duration; });
            --parked_;
        } else {
            // A short real wait, so that a thread looping on its pauses does not spin.
            changed_.wait_for(lock, stop, kPassTime, [] { return false; });
        }
        return !stop.stop_requested();
    }

    static constexpr Duration kPassTime{1};
    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    std::vector<Duration> waits_;
    std::vector<std::pair<Duration, std::thread::id>> waiters_;
    std::optional<Duration> held_;
    int parked_ = 0;
};

}  // namespace quillmar::testing
