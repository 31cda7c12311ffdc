// A MainWindowLink that records what the device threads ask of the window.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "device/main_window_link.h"

namespace quillmar::testing {

// One call into MainWindowLink: a and b hold the call's numbers, and text holds only the shown
// message. == compares all four fields, so a wanted event must give each one exactly.
struct WindowEvent {
    enum Kind { Send, Post, Timer, Icon, Hide, Message, Notice } kind;
    std::uint64_t a = 0;  // message number, timer id, icon id, notice shown
    std::uint64_t b = 0;  // wParam, timer period
    std::string text;

    bool operator==(const WindowEvent& other) const {
        return kind == other.kind && a == other.a && b == other.b && text == other.text;
    }
};

// Each call is recorded in order under one mutex, and every waiter is woken. The last argument of
// sendMessage and postMessage is not recorded, and neither is the stop token.
class RecordingWindowLink : public MainWindowLink {
public:
    bool sendMessage(std::uint32_t message, std::uint64_t wParam, std::int64_t,
                     std::stop_token) override {
        // onSend runs before the record, so a test waiting for a Send sees it only after the
        // handler has returned.
        if (onSend) {
            onSend(message, wParam);  // the window's handler, run before the sender goes on
        }
        add({WindowEvent::Send, message, wParam, {}});
        return true;
    }

    // Set before the threads start.
    std::function<void(std::uint32_t, std::uint64_t)> onSend;
    void postMessage(std::uint32_t message, std::uint64_t wParam, std::int64_t) override {
        add({WindowEvent::Post, message, wParam, {}});
    }
    void startTimer(int timerId, int periodMs) override {
        // Ids and periods are widened to 64 bits to fit a and b; for example, timer 3 with a 500
        // ms period is recorded as a = 3, b = 500.
        add({WindowEvent::Timer,
             static_cast<std::uint64_t>(timerId),
             static_cast<std::uint64_t>(periodMs),
             {}});
    }
    void setTrayIcon(int iconId) override {
        add({WindowEvent::Icon, static_cast<std::uint64_t>(iconId), 0, {}});
    }
    void hideWindow() override { add({WindowEvent::Hide, 0, 0, {}}); }
    void showMessage(const std::string& text) override { add({WindowEvent::Message, 0, 0, text}); }
    void setNoProfileNotice(bool shown) override {
        // The notice flag is stored in a as 1 for shown and 0 for hidden.
        add({WindowEvent::Notice, shown ? 1u : 0u, 0, {}});
    }

    std::vector<WindowEvent> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
    }
    // Waits until an event like `wanted` has been recorded; false after the timeout.
    bool waitFor(const WindowEvent& wanted,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        // Events recorded before the call already satisfy the wait, so clear first to wait for a
        // new one.
        return changed_.wait_for(lock, timeout, [&] {
            for (const WindowEvent& e : events_) {
                if (e == wanted) {
                    return true;
                }
            }
            return false;
        });
    }
    // Counts the recorded events equal to `wanted`, text included.
    std::size_t count(const WindowEvent& wanted) const {
        std::lock_guard lock(mutex_);
        std::size_t n = 0;
        for (const WindowEvent& e : events_) {
            n += e == wanted ? 1u : 0u;
        }
        return n;
    }

private:
    // notify_all wakes every waitFor, and each rechecks its own match.
    void add(WindowEvent event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
        changed_.notify_all();
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<WindowEvent> events_;
};

// Ready-made events for waitFor and count. In a Send or Post, b is the tag the message carries,
// and it is 0 for the detach message.
inline const WindowEvent kProfileSent{WindowEvent::Send, WM_MAIN_PROFILE, kTagProfile, {}};
inline const WindowEvent kOpenPosted{WindowEvent::Post, WM_MAIN_OPEN, kTagOpen, {}};
inline const WindowEvent kDetachedSent{WindowEvent::Send, WM_MAIN_DETACHED, 0, {}};
inline const WindowEvent kConnectedIcon{WindowEvent::Icon, kIconConnected, 0, {}};
inline const WindowEvent kDisconnectedIcon{WindowEvent::Icon, kIconDisconnected, 0, {}};
inline const WindowEvent kHidden{WindowEvent::Hide, 0, 0, {}};

}  // namespace quillmar::testing
