// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window thread of the Qt program as the desktop session reaches it (UiThread): work is
// carried to the thread of a context object through its event loop. A wait gives up when the
// waiting thread is asked to stop, so shutdown can always join the device threads.
#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <memory>

#include "desktop/session/ui_thread.h"

namespace quillmar {

class QtUiThread : public UiThread {
public:
    // Work runs on the thread of `context`, and is dropped once the context is gone.
    explicit QtUiThread(QObject& context);

    void post(std::function<void()> work) override;
    bool runAndWait(std::function<void()> work, std::stop_token stop) override;

private:
    QPointer<QObject> context_;
};

}  // namespace quillmar
