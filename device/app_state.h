// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The process-wide application state. Fields read by several threads are atomics; each has one
// writer or is written only on the window thread.
#pragma once

#include <atomic>

namespace quillmar {

struct AppState {
    // 1 once the main window must no longer open by itself when the keyboard is found.
    std::atomic<bool> autoOpenDone{false};
    // Device info byte 10 as last read; -1 means read it again when next needed.
    std::atomic<int> activeProfile{-1};
    // The keyboard's macro memory in bytes (device info byte 11 x 128).
    std::atomic<int> macroSpace{0};
    // The connection state last handled by the connect notification.
    std::atomic<int> connectionReported{0};
    std::atomic<bool> connectBusy{false};
};

}  // namespace quillmar
