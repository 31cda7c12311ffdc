// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The single-instance channel as any program of the user reaches it, without Qt: the signals (a
// message number and its tag) the running desktop program accepts, their wire form, where its
// lock and socket are, and how a signal is sent. The running side (the lock and the listening
// socket) is SingleInstance in shell/ui/.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "config/instance_ids.h"

namespace quillmar {

struct InstanceSignal {
    std::uint32_t message = 0;
    std::uint64_t wParam = 0;
    bool operator==(const InstanceSignal&) const = default;
};

InstanceSignal openSignal();
InstanceSignal killSignal();
InstanceSignal commandSignal(int command);
// Another program of the user (quillmar-cli) changed the keyboard's configuration: the running
// program reads it again, as after the keyboard's own profile change.
InstanceSignal keyboardChangedSignal();

// True for the signals the running instance acts on: OPEN, KILL, the commands 32779, 32780 and
// 32784, and the keyboard-changed signal.
bool isAcceptedSignal(const InstanceSignal& signal);

// Wire form: the message as 4 bytes and the tag as 8 bytes, little-endian.
inline constexpr std::size_t kSignalSize = 12;
std::array<std::uint8_t, kSignalSize> encodeSignal(const InstanceSignal& signal);
InstanceSignal decodeSignal(const std::array<std::uint8_t, kSignalSize>& bytes);

// Answers of the running instance.
inline constexpr std::uint8_t kSignalHandled = 1;
inline constexpr std::uint8_t kSignalRefused = 0;

struct InstancePaths {
    std::filesystem::path lockFile;
    std::filesystem::path socketFile;
    // The user whose instance this is: the only peer either end talks to.
    uid_t userId = 0;
    // Why the folder may not hold the lock and the socket ("" when it may).
    std::string folderProblem;
};

// "RQ40P17C-TK7400QX.lock" and ".socket" in the user's runtime folder (shell/runtime_folder.h),
// with that folder's problem, if any.
InstancePaths defaultInstancePaths();

enum class SignalResult {
    NoInstance,       // nobody listens (no running instance, or a stale socket)
    Handled,          // the running instance handled the signal
    Refused,          // it answered that it does not take this signal
    NoAnswer,         // it was found but gave no answer in time
    ForeignListener,  // the socket is served by another user's process: nothing was sent
    NotListening,     // a live process holds the lock but did not listen in time
    LockFailed,       // the lock file could not be made or opened
};

// Sends one signal to the running instance and waits for its answer: the instance handles it on
// its window thread before answering, so the caller knows it was done.
SignalResult signalRunningInstance(const InstancePaths& paths, const InstanceSignal& signal,
                                   int answerTimeoutMs = 5000);

}  // namespace quillmar
