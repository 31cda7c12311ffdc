// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// KeyboardEvents that record what the device threads tell the desktop.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "device/keyboard_events.h"

namespace quillmar::testing {

// One call into KeyboardEvents. Only ActiveProfile and Icon use `a`, which stays 0 for the other
// kinds; == compares kind and a, so waitFor and count must match both.
struct DesktopEvent {
    enum Kind {
        Attached,
        Detached,
        Open,
        ProfileChanged,
        LightingChanged,
        NoProfile,
        ActiveProfile,
        Icon
    } kind;
    int a = 0;  // the profile read, the icon

    bool operator==(const DesktopEvent&) const = default;
};

// Each call is recorded in order under one mutex, and every waiter is woken. The stop tokens are
// ignored, and both keyboard callbacks always return true.
class RecordingKeyboardEvents : public KeyboardEvents {
public:
    bool keyboardAttached(std::stop_token) override {
        if (onAttached) {
            // onAttached runs before the event is recorded, so a test waiting for kAttached only
            // sees it after the handler has finished.
            onAttached();  // the desktop's handler, run before the device thread goes on
        }
        add({DesktopEvent::Attached});
        return true;
    }
    bool keyboardDetached(std::stop_token) override {
        add({DesktopEvent::Detached});
        return true;
    }
    void openRequested() override { add({DesktopEvent::Open}); }
    void profileChanged() override { add({DesktopEvent::ProfileChanged}); }
    void lightingChanged() override { add({DesktopEvent::LightingChanged}); }
    void noEditableProfile() override { add({DesktopEvent::NoProfile}); }
    void activeProfileRead(int profile) override { add({DesktopEvent::ActiveProfile, profile}); }
    void trayIconChanged(int iconId) override { add({DesktopEvent::Icon, iconId}); }

    // Set before the threads start.
    std::function<void()> onAttached;

    std::vector<DesktopEvent> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
    }
    // Waits until an event like `wanted` has been recorded; false after the timeout.
    bool waitFor(const DesktopEvent& wanted,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        // The predicate scans the whole record, so an event from before the call already satisfies
        // it. Clear first to wait for a new one.
        return changed_.wait_for(lock, timeout, [&] {
            for (const DesktopEvent& e : events_) {
                if (e == wanted) {
                    return true;
                }
            }
            return false;
        });
    }
    // Counts the recorded events equal to `wanted`, for example 2 after two attaches.
    std::size_t count(const DesktopEvent& wanted) const {
        std::lock_guard lock(mutex_);
        std::size_t n = 0;
        for (const DesktopEvent& e : events_) {
            n += e == wanted ? 1u : 0u;
        }
        return n;
    }

private:
    // notify_all under the lock wakes every waitFor, and each rechecks its own predicate.
    void add(DesktopEvent event) {
        std::lock_guard lock(mutex_);
        events_.push_back(event);
        changed_.notify_all();
    }

    // Mutable so that the const events and count can lock it.
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<DesktopEvent> events_;
};

// Ready-made events to pass to waitFor and count. The icon ones carry the icon id in a.
inline const DesktopEvent kAttached{DesktopEvent::Attached};
inline const DesktopEvent kDetached{DesktopEvent::Detached};
inline const DesktopEvent kOpenRequested{DesktopEvent::Open};
inline const DesktopEvent kProfileChangedEvent{DesktopEvent::ProfileChanged};
inline const DesktopEvent kLightingChangedEvent{DesktopEvent::LightingChanged};
inline const DesktopEvent kNoProfileEvent{DesktopEvent::NoProfile};
inline const DesktopEvent kConnectedIcon{DesktopEvent::Icon, kIconConnected};
inline const DesktopEvent kDisconnectedIcon{DesktopEvent::Icon, kIconDisconnected};

}  // namespace quillmar::testing
