// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Everything a command-line run needs to talk to one keyboard: the chosen HID backend (hidraw or
// the simulated keyboard), an optional report trace, and the configuration link the device watch
// would open.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "device/command_set.h"
#include "device/connection_state.h"
#include "device/hid_device.h"
#include "device/keyboard_lock.h"
#include "device/keyboard_models.h"
#include "device/transport.h"

namespace quillmar {

namespace sim {
class SimulatedKeyboard;
}

struct SessionOptions {
    bool simulate = false;
    std::optional<std::filesystem::path> stateFile;  // with simulate
    // With simulate: --model. A state file that exists keeps its own controller (a --model
    // that contradicts it is a setup error); otherwise this, else 320f:505b.
    std::optional<KeyboardModel> model;
    std::chrono::microseconds reportLatency{0};  // with simulate: USB timing per report
    // Every report in hex: to this stream, or appended to traceFile.
    std::ostream* traceStream = nullptr;
    std::optional<std::filesystem::path> traceFile;
};

// One program at a time on the keyboard: a session on a keyboard other programs of the user can
// reach (the real one, or a simulated one kept in a state file) holds the per-user keyboard lock
// from connect() to its end, waiting while the desktop program or another quillmar-cli has the
// keyboard. When the session has changed the keyboard, its end tells a running desktop program,
// which reads the keyboard again.
class KeyboardSession {
public:
    explicit KeyboardSession(const SessionOptions& options);
    // Closes the keyboard, gives the lock back, then tells a running desktop program of changes.
    ~KeyboardSession();
    KeyboardSession(const KeyboardSession&) = delete;
    KeyboardSession& operator=(const KeyboardSession&) = delete;

    // Takes the keyboard lock (when the keyboard is shared), then finds and opens the
    // configuration collection of a supported keyboard. On failure `error` says what went wrong
    // and what to do; lockFailed() tells a lock that could not be taken from a missing keyboard.
    bool connect(std::string& error);
    bool lockFailed() const { return lockFailed_; }

    HidBackend& backend() { return *active_; }
    CommandSet& commands() { return commands_; }
    ConnectionState& connection() { return connection_; }
    const KeyboardModel& model() const { return model_; }
    const std::string& path() const { return configuration_.devicePath(); }
    // A problem with the options (the trace file can't be opened, the simulator's state file
    // can't be used), found before any search.
    const std::string& setupError() const { return setupError_; }
    // A problem with the simulator's state file, if any.
    std::string warning() const;

private:
    bool takeKeyboardLock(std::string& error);
    // Another program of the user that shows the keyboard (the desktop program) reads it again.
    void tellRunningProgram();

    // First, so that making the backend can report a problem with the simulator's state file.
    std::string setupError_;
    std::unique_ptr<HidBackend> base_;
    std::ofstream traceFile_;
    std::unique_ptr<HidBackend> tracing_;
    HidBackend* active_;  // tracing_ when tracing, else base_
    HidDevice configuration_;
    ConnectionState connection_;
    Transport transport_;
    CommandSet commands_;
    KeyboardModel model_ = kModel505B;
    const sim::SimulatedKeyboard* simulated_ = nullptr;  // base_, when simulating
    // Other programs of the user can reach this keyboard: the lock is taken, changes are told.
    bool shared_ = false;
    bool lockFailed_ = false;
    KeyboardLockHold lockHold_;
};

}  // namespace quillmar
