// How the device threads reach the main window. The Qt main window implements it on its own
// thread; tests implement it with a recorder.
#pragma once

#include <cstdint>
#include <stop_token>
#include <string>

namespace quillmar {

// Custom messages of the main window and the tags their wParam must carry.
enum MainWindowMessage : std::uint32_t {
    WM_MAIN_KILL = 0x4D4B,
    WM_MAIN_OPEN = 0x5350,
    WM_MAIN_INIT = 0x4D4E,
    WM_MAIN_PROFILE = 0x5452,
    WM_MAIN_GKEYS = 0x5045,
    WM_MAIN_LANGUAGE = 0x5041,
    WM_MAIN_DETACHED = 0x4753,
    WM_MAIN_SLIDER = 0x28D1,
};

enum MainWindowTag : std::uint64_t {
    kTagKill = 0x4C4C494B,      // "KILL" as the bytes of a little-endian word
    kTagOpen = 0x4F50454E,      // 'OPEN'
    kTagInit = 0x494E4954,      // 'INIT'
    kTagProfile = 0x50524F46,   // 'PROF'
    kTagLanguage = 0x4C414E47,  // 'LANG'
    kTagGKeys = 0x4C4544,       // 'LED'
};

// Timers the device threads start on the main window (period 0: fire once, at once).
enum MainWindowTimer : int {
    kTimerLightingChanged = 1051,
    kTimerNoProfile = 1053,
    kTimerProfileChanged = 1054,
};

// Notification-area icons.
enum TrayIconId : int {
    kIconDisconnected = 128,
    kIconConnected = 141,
    kIconAlert = 142,
};

class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;

    // Runs the message's handler on the window thread and waits for it. Gives up, returning
    // false, when `stop` is requested first, so a thread being shut down is never held.
    virtual bool sendMessage(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam,
                             std::stop_token stop) = 0;
    // Queues the message for the window thread and returns at once.
    virtual void postMessage(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam) = 0;
    virtual void startTimer(int timerId, int periodMs) = 0;
    virtual void setTrayIcon(int iconId) = 0;
    virtual void hideWindow() = 0;
    // An OK-only message box shown on the window thread; the caller does not wait for it.
    virtual void showMessage(const std::string& text) = 0;
    // The notice that the settings can't be edited (no profile active), and a repaint.
    virtual void setNoProfileNotice(bool shown) = 0;
};

}  // namespace quillmar
