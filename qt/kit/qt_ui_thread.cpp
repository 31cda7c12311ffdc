// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/qt_ui_thread.h"

#include <QMetaObject>
#include <QThread>
#include <condition_variable>
#include <mutex>

namespace quillmar {
namespace {

// One piece of work run while its sender waits: the window thread fills it in; a sender that
// gave up marks it abandoned so the work does not run late, after its sender has gone on.
struct Waited {
    std::mutex mutex;
    std::condition_variable_any done;
    bool finished = false;
    bool abandoned = false;
};

}  // namespace

QtUiThread::QtUiThread(QObject& context) : context_(&context) {}

void QtUiThread::post(std::function<void()> work) {
    if (QObject* context = context_.data(); context != nullptr) {
        QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
    }
}

bool QtUiThread::runAndWait(std::function<void()> work, std::stop_token stop) {
    QObject* context = context_.data();
    if (context == nullptr) {
        return false;
    }
    if (QThread::currentThread() == context->thread()) {
        work();
        return true;
    }
    auto state = std::make_shared<Waited>();
    const bool queued = QMetaObject::invokeMethod(
        context,
        [state, work = std::move(work)] {
            {
                std::lock_guard guard(state->mutex);
                if (state->abandoned) {
                    state->finished = true;
                    state->done.notify_all();
                    return;
                }
            }
            work();
            std::lock_guard guard(state->mutex);
            state->finished = true;
            state->done.notify_all();
        },
        Qt::QueuedConnection);
    if (!queued) {
        return false;
    }
    std::unique_lock lock(state->mutex);
    const bool finished = state->done.wait(lock, stop, [&state] { return state->finished; });
    if (!finished) {
        state->abandoned = true;
    }
    return finished;
}

}  // namespace quillmar
