// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/app_focus/x11_focus_watch.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace quillmar {
namespace {

// xcb replies are malloc'd.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
// Owns one reply, so every return path frees it; a failed request leaves it empty, which each
// caller tests before reading.
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

}  // namespace

// The filter is removed only if start installed it, and only while the application object still
// exists to remove it from.
X11FocusWatch::~X11FocusWatch() {
    if (installed_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

// One blocking round trip to the server; only_if_exists is 0, so a name the server lacks is
// created, and XCB_ATOM_NONE comes back only when no reply arrives.
std::uint32_t X11FocusWatch::atom(const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection_, cookie, nullptr));
    return reply ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
}

// Gives up on a GUI without an X11 connection or a server with no screen; the first screen's root
// window is the one watched.
bool X11FocusWatch::start(Changed changed) {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) {
        return false;
    }
    connection_ = x11->connection();
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (screens.rem == 0) {
        return false;
    }
    root_ = screens.data->root;
    activeWindow_ = atom("_NET_ACTIVE_WINDOW");
    clientList_ = atom("_NET_CLIENT_LIST");
    windowPid_ = atom("_NET_WM_PID");
    changed_ = std::move(changed);

    // Property changes of the root window, added to what Qt already asked for there.
    ReplyPtr<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, root_), nullptr));
    // your_event_mask is this client's own selection on the root, and writing the event mask
    // replaces it, so the current selection is read and kept.
    const std::uint32_t mask =
        (attributes ? attributes->your_event_mask : 0U) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    // Sends the change now instead of with whatever request the program makes next.
    xcb_flush(connection_);
    QCoreApplication::instance()->installNativeEventFilter(this);
    installed_ = true;
    // Without this call nothing would be reported until the active window next changes.
    reportActive();
    return true;
}

bool X11FocusWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || message == nullptr) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit of response_type marks an event sent by another client; masking it lets those
    // property notifications count too.
    if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
        const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
        if (property->window == root_ && property->atom == activeWindow_) {
            reportActive();
        }
    }
    return false;  // Qt handles every event as before
}

// Reads at most 4096 32-bit items; the value length is in bytes, so 12 bytes give 3 windows. A
// missing property or one not of 32-bit format gives none.
std::vector<std::uint32_t> X11FocusWatch::windowsOf(std::uint32_t window, std::uint32_t property) {
    ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, property, XCB_ATOM_WINDOW, 0, 4096),
        nullptr));
    if (!reply || reply->format != 32) {
        return {};
    }
    const auto* windows = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return {windows, windows + std::max(count, 0)};
}

bool X11FocusWatch::ownWindow(std::uint32_t window) {
    // The handle test limits the match to Qt windows that already have a native window.
    for (const QWindow* own : QGuiApplication::allWindows()) {
        if (own->handle() != nullptr && own->winId() == window) {
            return true;
        }
    }
    // Otherwise the window's _NET_WM_PID must be one 32-bit value equal to this process's id; a
    // window without it counts as foreign.
    ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, windowPid_, XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    return reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 4 &&
           *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())) ==
               static_cast<std::uint32_t>(getpid());
}

FocusedApplication X11FocusWatch::application(std::uint32_t window) {
    FocusedApplication focused;
    // Reads up to 256 32-bit units of WM_CLASS. For xterm\0XTerm\0 the instance is xterm and the
    // class XTerm; a text with no 0 goes wholly to the instance.
    ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
        nullptr));
    if (reply && reply->format == 8) {
        // Two strings, each ended by a 0: the instance and the class.
        const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
        const std::string both(text, static_cast<std::size_t>(
                                         std::max(xcb_get_property_value_length(reply.get()), 0)));
        const std::size_t end = both.find('\0');
        focused.instance = both.substr(0, end);
        if (end != std::string::npos) {
            const std::string rest = both.substr(end + 1);
            focused.windowClass = rest.substr(0, rest.find('\0'));
        }
    }
    focused.ownWindow = ownWindow(window);
    return focused;
}

void X11FocusWatch::reportActive() {
    const std::vector<std::uint32_t> active = windowsOf(root_, activeWindow_);
    // Window 0 stands for no active window and is ignored; lastActive_ keeps the window reported
    // last.
    const std::uint32_t window = active.empty() ? 0 : active.front();
    // The property is written again on every focus change, also to the same window.
    if (window == 0 || window == lastActive_) {
        return;
    }
    lastActive_ = window;
    if (changed_) {
        changed_(application(window));
    }
}

std::vector<std::string> X11FocusWatch::list() {
    std::vector<std::string> names;
    // Before start has found an X11 connection there is nothing to ask.
    if (connection_ == nullptr) {
        return names;
    }
    for (const std::uint32_t window : windowsOf(root_, clientList_)) {
        const FocusedApplication found = application(window);
        // Prefers the instance, the first WM_CLASS string, and falls back to the class when it is
        // empty.
        const std::string& name = !found.instance.empty() ? found.instance : found.windowClass;
        if (!found.ownWindow && !name.empty()) {
            names.push_back(name);
        }
    }
    // Sorting and then erasing what std::unique leaves turns several windows of one application
    // into one name.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace quillmar
