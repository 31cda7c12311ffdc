// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One program at a time on the keyboard. Every open hidraw node of the keyboard sees every reply,
// so the desktop program and quillmar-cli must never interleave their command groups: each takes
// this lock, an flock() on a file in the user's runtime folder, around its groups (the desktop
// program around each keyboard-worker job and the device watch's connect reads, quillmar-cli
// around its keyboard session). Threads of one program contend for it too, each with a handle of
// its own.
//
// Taking it does not spin: a taker that finds it held waits in poll() for the holder to close the
// file (an inotify event; holders always release by closing) or for a stop request, and looks
// again. The kernel gives the lock back when its holder dies, however it dies.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>

namespace quillmar {

// What a take gave. Held while it lives; moving it moves the lock.
class KeyboardLockHold {
public:
    enum class Outcome {
        Held,     // this holder has the lock
        Stopped,  // the stop request came first: nothing is held
        Failed,   // the lock file could not be used: error() says why, nothing is held
        Unused,   // no lock was asked for (a keyboard no other program can reach)
        Busy,     // tryTake(): another holder has it
    };

    KeyboardLockHold() = default;  // Unused
    KeyboardLockHold(Outcome outcome, int fd, std::string error);
    ~KeyboardLockHold();
    KeyboardLockHold(KeyboardLockHold&& other) noexcept;
    KeyboardLockHold& operator=(KeyboardLockHold&& other) noexcept;
    KeyboardLockHold(const KeyboardLockHold&) = delete;
    KeyboardLockHold& operator=(const KeyboardLockHold&) = delete;

    Outcome outcome() const { return outcome_; }
    bool held() const { return outcome_ == Outcome::Held; }
    bool stopped() const { return outcome_ == Outcome::Stopped; }
    const std::string& error() const { return error_; }
    // Gives the lock back now (closing the file wakes the next taker).
    void release();

private:
    Outcome outcome_ = Outcome::Unused;
    int fd_ = -1;
    std::string error_;
};

class KeyboardLock {
public:
    explicit KeyboardLock(std::filesystem::path file);

    // Called on the taking thread each time a take finds the lock held and starts to wait.
    void setWaitNotice(std::function<void()> notice);
    // Called once, on the taking thread, for the first take that fails (the caller then goes on
    // without the lock or gives up, as it decides).
    void setProblemHandler(std::function<void(const std::string&)> handler);

    // Takes the lock, waiting while another holder has it, until `stop` is requested.
    KeyboardLockHold take(std::stop_token stop = {});
    // Takes the lock only when it is free now; Busy otherwise.
    KeyboardLockHold tryTake();

    const std::filesystem::path& file() const { return file_; }

private:
    KeyboardLockHold failed(std::string error);
    // Opens the lock file (made when missing) and checks that it is ours; -1 after failed().
    int openFile(KeyboardLockHold& failure);

    std::filesystem::path file_;
    std::function<void()> waitNotice_;
    std::function<void(const std::string&)> problemHandler_;
    std::once_flag problemReported_;
};

// The lock of `lock`, or Unused without one.
KeyboardLockHold takeKeyboardLock(KeyboardLock* lock, std::stop_token stop);

}  // namespace quillmar
