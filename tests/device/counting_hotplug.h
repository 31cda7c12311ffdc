// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Hotplug sources for the device tests. CountingHotplug wraps the sources a backend makes and
// counts the waits on them, so a test sees that an idle thread sleeps in one untimed wait (and
// does not wake up on a timer) without measuring time. FakeHotplug is a source of its own that
// the test fires or breaks.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <stop_token>

#include "device/hid_backend.h"
#include "device/hotplug_events.h"

namespace quillmar::testing {

class HotplugCounter {
public:
    // Waits begun so far, and waits in progress now.
    std::size_t waits() const {
        std::lock_guard lock(mutex_);
        return waits_;
    }
    int waiting() const {
        std::lock_guard lock(mutex_);
        return waiting_;
    }
    // Until `n` threads wait at once and `total` waits were begun; false when `bound` passed.
    bool waitForWaiting(int n, std::size_t total = 0,
                        std::chrono::milliseconds bound = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, bound, [&] { return waiting_ >= n && waits_ >= total; });
    }

    void begin() {
        std::lock_guard lock(mutex_);
        ++waits_;
        ++waiting_;
        changed_.notify_all();
    }
    void end() {
        std::lock_guard lock(mutex_);
        --waiting_;
        changed_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t waits_ = 0;
    int waiting_ = 0;
};

class CountedHotplugEvents : public HotplugEvents {
public:
    CountedHotplugEvents(std::unique_ptr<HotplugEvents> inner, HotplugCounter& counter)
        : inner_(std::move(inner)), counter_(counter) {}
    Wake wait(std::stop_token stop) override {
        counter_.begin();
        const Wake wake = inner_->wait(stop);
        counter_.end();
        return wake;
    }

private:
    std::unique_ptr<HotplugEvents> inner_;
    HotplugCounter& counter_;
};

// A backend as another one, whose hotplug sources are counted.
class CountingHotplugBackend : public HidBackend {
public:
    explicit CountingHotplugBackend(HidBackend& inner) : inner_(inner) {}
    bool listPaths(std::vector<std::string>& paths) override { return inner_.listPaths(paths); }
    std::unique_ptr<HidConnection> open(const std::string& path,
                                        const HidOpenOptions& options) override {
        return inner_.open(path, options);
    }
    bool probe(const std::string& path) override { return inner_.probe(path); }
    std::unique_ptr<HotplugEvents> watchHotplug() override {
        auto inner = inner_.watchHotplug();
        if (!inner) {
            return nullptr;
        }
        return std::make_unique<CountedHotplugEvents>(std::move(inner), counter);
    }

    HotplugCounter counter;

private:
    HidBackend& inner_;
};

}  // namespace quillmar::testing
