/*
 * Carries calls from other threads to the window object's thread through queued invokeMethod
 * calls. Each call checks the shared closed flag and the guarded window pointer before queuing.
 * Queued work checks the flag again when it runs, so work that has not started by close is
 * dropped. postMessage and the other one-way calls go through post and return at once. sendMessage
 * runs the handler directly when called on the window thread; otherwise it queues the handler and
 * blocks until it finishes or the stop token fires.
 */
#include "qt/kit/qt_main_window_link.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace quillmar {
namespace {

// One sent message: the handler's thread fills it in; a sender that gave up marks it abandoned
// so a late handler does not run against a window that is shutting down.
struct SentMessage {
    // The mutex guards finished and abandoned; the shared pointer keeps this state alive for
    // whichever side, sender or handler, finishes last.
    std::mutex mutex;
    std::condition_variable_any done;
    bool finished = false;
    bool abandoned = false;
};

}  // namespace

QtMainWindowLink::QtMainWindowLink(QObject& context, MainWindowTarget& target)
    : context_(&context), target_(target), closed_(std::make_shared<std::atomic<bool>>(false)) {}

void QtMainWindowLink::close() {
    closed_->store(true);
}

void QtMainWindowLink::post(std::function<void()> work) {
    QObject* context = context_.data();
    if (context == nullptr || closed_->load()) {
        return;
    }
    // The flag is captured by shared pointer, so the queued lambda can still read it after the
    // link itself is gone.
    auto closed = closed_;
    QMetaObject::invokeMethod(
        context,
        [closed, work = std::move(work)] {
            if (!closed->load()) {
                work();
            }
        },
        Qt::QueuedConnection);
}

bool QtMainWindowLink::sendMessage(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam,
                                   std::stop_token stop) {
    QObject* context = context_.data();
    if (context == nullptr || closed_->load()) {
        return false;
    }
    // On the window thread, waiting for a queued call would block the very event loop that must
    // run it, so the handler runs at once; its result is discarded.
    if (QThread::currentThread() == context->thread()) {
        target_.onMainMessage(message, wParam, lParam);
        return true;
    }
    auto state = std::make_shared<SentMessage>();
    auto closed = closed_;
    MainWindowTarget* target = &target_;
    const bool queued = QMetaObject::invokeMethod(
        context,
        [state, closed, target, message, wParam, lParam] {
            {
                std::lock_guard guard(state->mutex);
                // Under the lock, the handler either sees the sender's abandon mark and skips, or
                // runs to its end even if the sender gives up meanwhile; finished is set on both
                // paths.
                if (state->abandoned || closed->load()) {
                    state->finished = true;
                    state->done.notify_all();
                    return;
                }
            }
            target->onMainMessage(message, wParam, lParam);
            std::lock_guard guard(state->mutex);
            state->finished = true;
            state->done.notify_all();
        },
        Qt::QueuedConnection);
    if (!queued) {
        return false;
    }
    std::unique_lock lock(state->mutex);
    // The wait returns false only when stop is requested before the handler has finished; the
    // abandon mark is set while the lock is still held.
    const bool finished = state->done.wait(lock, stop, [&state] { return state->finished; });
    if (!finished) {
        state->abandoned = true;
    }
    return finished;
}

void QtMainWindowLink::postMessage(std::uint32_t message, std::uint64_t wParam,
                                   std::int64_t lParam) {
    MainWindowTarget* target = &target_;
    post([target, message, wParam, lParam] { target->onMainMessage(message, wParam, lParam); });
}

void QtMainWindowLink::startTimer(int timerId, int periodMs) {
    MainWindowTarget* target = &target_;
    post([target, timerId, periodMs] { target->startWindowTimer(timerId, periodMs); });
}

void QtMainWindowLink::setTrayIcon(int iconId) {
    MainWindowTarget* target = &target_;
    post([target, iconId] { target->setTrayIconNumber(iconId); });
}

void QtMainWindowLink::hideWindow() {
    MainWindowTarget* target = &target_;
    post([target] { target->hideMainWindow(); });
}

void QtMainWindowLink::showMessage(const std::string& text) {
    MainWindowTarget* target = &target_;
    post([target, text] { target->showMessageLater(text); });
}

void QtMainWindowLink::setNoProfileNotice(bool shown) {
    MainWindowTarget* target = &target_;
    post([target, shown] { target->showNoProfileNotice(shown); });
}

}  // namespace quillmar
