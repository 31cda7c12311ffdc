// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/session/keyboard_worker.h"

namespace quillmar {

KeyboardWorker::KeyboardWorker(UiThread& ui) : ui_(ui) {}

KeyboardWorker::~KeyboardWorker() {
    // Without the stop request, a waiting or running run() would not return and join() would
    // block.
    requestStop();
    join();
}

void KeyboardWorker::start() {
    std::lock_guard lock(mutex_);
    // Starts at most one thread, and none after requestStop().
    if (thread_.joinable() || stopping_) {
        return;
    }
    thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

std::uint64_t KeyboardWorker::submit(std::string name, Job job, Completion done) {
    std::uint64_t number = 0;
    {
        std::lock_guard lock(mutex_);
        // A stopping worker queues nothing and leaves outstanding_ and the busy handler unchanged.
        if (stopping_) {
            return 0;
        }
        number = nextNumber_++;
        queue_.push_back(Entry{number, std::move(name), std::move(job), std::move(done), 0});
    }
    wake_.notify_all();
    // outstanding_ is touched only on the window thread, outside the lock. Only the first
    // outstanding job reports busy.
    if (outstanding_++ == 0 && busyChanged_) {
        busyChanged_(true);
    }
    return number;
}

void KeyboardWorker::deliverCompletions() {
    for (;;) {
        Entry entry;
        {
            // The lock is released before done and the listeners run, so a completion can call
            // submit(), which takes mutex_ again.
            std::lock_guard lock(mutex_);
            if (finished_.empty() || stopping_) {
                break;
            }
            entry = std::move(finished_.front());
            finished_.pop_front();
        }
        if (entry.done) {
            entry.done(entry.result);
        }
        for (const auto& listener : jobListeners_) {
            listener(entry.name, entry.result);
        }
        // Counted down after the completion, so a job it submits keeps the worker busy.
        if (outstanding_ > 0 && --outstanding_ == 0 && busyChanged_) {
            busyChanged_(false);
        }
    }
}

std::string KeyboardWorker::runningJob() const {
    std::lock_guard lock(mutex_);
    return running_;
}

void KeyboardWorker::requestStop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
        finished_.clear();
    }
    thread_.request_stop();
    wake_.notify_all();
}

void KeyboardWorker::join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

bool KeyboardWorker::stopping() const {
    std::lock_guard lock(mutex_);
    return stopping_;
}

void KeyboardWorker::run(std::stop_token stop) {
    for (;;) {
        Entry entry;
        {
            std::unique_lock lock(mutex_);
            // requestStop() empties the queue before it requests the stop, so the wait then
            // returns false and the thread ends.
            if (!wake_.wait(lock, stop, [this] { return !queue_.empty(); })) {
                return;  // stop requested
            }
            entry = std::move(queue_.front());
            queue_.pop_front();
            running_ = entry.name;
        }
        {
            // The keyboard lock is held only while the job runs and is released before the result
            // is queued.
            const KeyboardLockHold hold = takeKeyboardLock(keyboardLock_, stop);
            if (hold.stopped()) {
                return;  // shutdown while another program had the keyboard
            }
            entry.result = entry.job ? entry.job(stop) : 0;
        }
        entry.job = nullptr;  // what the job captured goes before the completion runs
        {
            std::lock_guard lock(mutex_);
            running_.clear();
            // A stop that arrives during the job discards its result, so no completion is posted.
            if (stopping_) {
                return;
            }
            finished_.push_back(std::move(entry));
        }
        // Each finished job posts one delivery. One call drains every finished entry, so later
        // posts may find nothing to do.
        ui_.post([this] { deliverCompletions(); });
    }
}

}  // namespace quillmar
