// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard worker: the one thread that talks to the keyboard for the windows. Keyboard I/O
// never runs on the window thread; a window queues a job here and goes on.
//
// How to use it (every window and dialog does it the same way):
//
//   worker.submit("report rate", [&](std::stop_token stop) {
//       // Runs on the worker thread. Take the locks in their order (settings image, then the
//       // working copy, then the transport inside the command set), hold the image lock only
//       // for what reads or replaces the image, and return a result (a command result, or 1/0).
//       return writeFieldGroup(keyboard.commands(), slot, reportRateWrites(rate));
//   }, [&](int result) {
//       // Runs later on the window thread, with the job's result: update the controls here.
//   });
//
// - Jobs run one at a time in the order they were submitted; a completion runs on the window
//   thread after its job, in the same order. A completion may submit further jobs.
// - A finished job is announced by posting deliverCompletions() to the window thread (UiThread).
//   Nothing is ever waited for from the worker, so the window never waits on the keyboard and the
//   worker never waits on the window.
// - busy() is true from a submit until the last completion has run; setBusyHandler() reports its
//   changes on the window thread, so the window can show the busy indicator (timer 1050) and
//   disable the controls that would start a conflicting job.
// - Jobs must not touch widgets and must not ask the user anything; messages for the user go
//   through a Prompter whose inform() posts (see PostedPrompter).
// - Shutdown: requestStop() drops the queued jobs and their completions (no queued job starts
//   after it) and asks the running job to stop (its stop_token). The device layer's stop then
//   lets a command group of that job end with its EndConfig while the keyboard answers and
//   refuses every command after it, so the job ends at the end of its group, or at a report
//   boundary when the keyboard stops answering. join() waits for the thread; it must be called
//   before anything a job uses is freed.
//
// The desktop session owns the one worker; its users are the main window (Apply, the refresh
// after a connect or a keyboard profile change, profile and report-rate writes, restore and
// backup, Restore defaults), the lighting panel (one job per parameter write group), the profile
// manager (its Apply) and the firmware update dialog (boot mode, backup).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "desktop/session/ui_thread.h"
#include "device/keyboard_lock.h"

namespace quillmar {

class KeyboardWorker {
public:
    using Job = std::function<int(std::stop_token stop)>;
    using Completion = std::function<void(int result)>;

    // Completions reach the window thread through `ui`, which must drop what is queued once the
    // worker is gone.
    explicit KeyboardWorker(UiThread& ui);
    ~KeyboardWorker();  // requestStop() and join()
    KeyboardWorker(const KeyboardWorker&) = delete;
    KeyboardWorker& operator=(const KeyboardWorker&) = delete;

    // The lock each job runs under, so that no job's command groups fall between those of
    // another program on the keyboard (device/keyboard_lock.h); none (the default) for a
    // keyboard no other program can reach. A job waits for it on the worker thread, and a stop
    // ends that wait. Set before start(); it must outlive the thread.
    void setKeyboardLock(KeyboardLock* lock) { keyboardLock_ = lock; }

    // Starts the thread (once). Jobs submitted before wait for it.
    void start();

    // Window thread. Queues the job; `done` (may be empty) runs on the window thread with the
    // job's result. Returns the job's number (1, 2, ...); 0 when the worker is stopping.
    std::uint64_t submit(std::string name, Job job, Completion done = {});

    // Window thread: runs the completions of the jobs that have ended, in order.
    void deliverCompletions();

    // Window thread: jobs submitted whose completion has not run yet.
    bool busy() const { return outstanding_ > 0; }
    void setBusyHandler(std::function<void(bool busy)> handler) {
        busyChanged_ = std::move(handler);
    }

    // Window thread: `listener` hears the end of every job (its name and result), after the
    // job's own completion ran. The D-Bus service reads again what a window's job may have changed.
    void addJobListener(std::function<void(const std::string& name, int result)> listener) {
        jobListeners_.push_back(std::move(listener));
    }

    // The name of the job running now (empty when none); any thread.
    std::string runningJob() const;

    void requestStop();
    void join();
    bool stopping() const;

private:
    struct Entry {
        std::uint64_t number = 0;
        std::string name;
        Job job;
        Completion done;
        int result = 0;
    };

    void run(std::stop_token stop);

    UiThread& ui_;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<Entry> queue_;
    std::deque<Entry> finished_;
    std::string running_;
    bool stopping_ = false;
    std::uint64_t nextNumber_ = 1;
    // Window-thread bookkeeping.
    std::size_t outstanding_ = 0;
    std::function<void(bool)> busyChanged_;
    std::vector<std::function<void(const std::string&, int)>> jobListeners_;
    KeyboardLock* keyboardLock_ = nullptr;
    std::jthread thread_;
};

}  // namespace quillmar
