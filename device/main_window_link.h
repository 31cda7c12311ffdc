// How the device threads reach the main window. The Qt main window implements it on its own
// thread; tests implement it with a recorder.
#pragma once

#include <cstdint>
#include <stop_token>
#include <string>

#include "device/window_messages.h"

namespace quillmar {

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
