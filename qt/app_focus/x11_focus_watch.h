// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The focused application on X11: the window manager names the active window in the root
// window's _NET_ACTIVE_WINDOW (EWMH); the program asks the X server for that property's changes
// on Qt's own connection and reads the window's WM_CLASS when it changes. Nothing is polled: the
// program wakes only when a property of the root window changes. Windows of this process (their
// _NET_WM_PID, or a window Qt made) are reported as its own.
#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/application_profiles.h"
#include "desktop/app_profiles/focus_source.h"

struct xcb_connection_t;

namespace quillmar {

class X11FocusWatch : public QAbstractNativeEventFilter, public RunningApplications {
public:
    using Changed = std::function<void(const FocusedApplication&)>;

    X11FocusWatch() = default;
    ~X11FocusWatch() override;
    X11FocusWatch(const X11FocusWatch&) = delete;
    X11FocusWatch& operator=(const X11FocusWatch&) = delete;

    // Follows the active window from now on, `changed` hearing each new one (the one active now
    // first). False when the program does not run on X11.
    bool start(Changed changed);

    // RunningApplications: the window class (WM_CLASS's first part) of every client window the
    // window manager lists (_NET_CLIENT_LIST), this program's own left out.
    std::vector<std::string> list() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::uint32_t atom(const char* name);
    std::vector<std::uint32_t> windowsOf(std::uint32_t window, std::uint32_t property);
    FocusedApplication application(std::uint32_t window);
    bool ownWindow(std::uint32_t window);
    void reportActive();

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t activeWindow_ = 0;  // the atoms
    std::uint32_t clientList_ = 0;
    std::uint32_t windowPid_ = 0;
    std::uint32_t lastActive_ = 0;
    Changed changed_;
    bool installed_ = false;
};

}  // namespace quillmar
