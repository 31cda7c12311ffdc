// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How the desktop session reaches the thread of the windows: work queued to run there later, or
// run there while the calling thread waits. The Qt views implement it on their event loop
// (qt/kit/qt_ui_thread.h); tests pump a queue of their own.
#pragma once

#include <functional>
#include <stop_token>

namespace quillmar {

class UiThread {
public:
    virtual ~UiThread() = default;

    // Queues the work; it runs on the window thread after the work queued before it.
    virtual void post(std::function<void()> work) = 0;
    // Runs the work on the window thread and waits for it. Gives up, returning false, when `stop`
    // is requested first; the work then never runs. Called on the window thread, it runs at once.
    virtual bool runAndWait(std::function<void()> work, std::stop_token stop) = 0;
};

}  // namespace quillmar
