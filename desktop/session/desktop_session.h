// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop session: one owner, free of Qt, of what every view of the running program works on:
// the settings image and the working copy, the device watch and the keyboard it finds, the profile
// store, the one keyboard worker, and whether the image holds unapplied edits. It keeps the order
// in which they start and stop, and passes the keyboard's events on to its views, typed and on the
// window thread.
//
//   AppState app;  QtUiThread ui(context);
//   DesktopSession session(app, ui, {programFolder, &backend, lockFile});
//   session.addView(window);            // SessionEvents, on the window thread
//   session.start();                    // the worker, then the device threads
//   ...  session.worker().submit(...)   // keyboard I/O of every view
//   session.shutDown();                 // threads stopped and joined, then the image freed
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "desktop/session/edit_history.h"
#include "desktop/session/keyboard_profiles.h"
#include "desktop/session/keyboard_worker.h"
#include "desktop/session/posted_prompter.h"
#include "desktop/session/session_events.h"
#include "desktop/session/settings_dirty.h"
#include "desktop/session/ui_thread.h"
#include "device/app_state.h"
#include "device/device_watch.h"
#include "device/hid_backend.h"
#include "device/keyboard_lock.h"
#include "store/keyboard_writer.h"
#include "store/profile_store.h"
#include "store/settings_image.h"

namespace quillmar {

struct DesktopSessionSetup {
    std::filesystem::path programFolder;  // the skin's template of the user lighting modes
    // The HID layer the device threads use; none: no device threads.
    HidBackend* backend = nullptr;
    // Without a HID layer: a keyboard opened without the device threads (tests, tools), which
    // must outlive the session; none: no keyboard link at all (tests of a window alone).
    KeyboardProfiles* keyboard = nullptr;
    // The per-user lock every command group is sent under, shared with quillmar-cli; empty: none
    // (a keyboard no other program can reach).
    std::filesystem::path keyboardLockFile;
    DeviceWatchTimings timings;
};

class DesktopSession {
public:
    DesktopSession(AppState& app, UiThread& ui, DesktopSessionSetup setup);
    ~DesktopSession();  // shutDown()
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // A view that hears the keyboard's events; it must stay until shutDown() or removeView().
    void addView(SessionEvents& view);
    void removeView(SessionEvents& view);

    // The keyboard worker, then the device threads (the event listener, then the presence watch).
    void start();
    // The end, in this order: nothing more reaches the views; the worker's queue is dropped and
    // its running job asked to stop; the device threads stop, which lets a running command group
    // end with its EndConfig while the keyboard answers; the worker is joined; the settings image
    // and the working copy are freed. Safe to call twice.
    void shutDown();

    // Whether there is a keyboard link (a HID layer); the keyboard may still be absent.
    bool connected() const { return keyboard_ != nullptr; }

    AppState& app() { return app_; }
    SettingsImage& settings() { return settings_; }
    WorkingCopy& workingCopy() { return workingCopy_; }
    KeyboardWorker& worker() { return worker_; }
    // None without a keyboard link.
    KeyboardProfiles* keyboard() { return keyboard_; }
    ProfileStore* store() { return store_.get(); }
    DeviceWatch* deviceWatch() { return watch_.get(); }
    HidBackend* backend() const { return setup_.backend; }
    // What the device threads tell the session (a tool or a test may tell it too, from any
    // thread): it reaches the views on the window thread.
    KeyboardEvents& deviceEvents();
    // The prompter of keyboard-worker jobs: its messages reach the views as messagePosted().
    Prompter& jobPrompter() { return jobPrompter_; }
    // settingsDirty: the image holds edits not yet applied.
    SettingsDirty& edits() { return edits_; }
    // The undo history of the unapplied edits (use it under the image lock).
    EditHistory& history() { return history_; }
    const std::filesystem::path& programFolder() const { return setup_.programFolder; }
    // The cached active profile (no keyboard I/O): -1 unknown, 0..2, 3 or more none editable.
    int activeProfile() const { return keyboard_ ? keyboard_->access().activeProfile() : -1; }
    // The image is only a stand-in for the keyboard's configuration (see KeyboardMirror).
    bool imageIsStandIn() const { return workingCopy_.mirror.imageIsStandIn; }

private:
    class Link;      // the window thread, until shutDown()
    class Listener;  // KeyboardEvents of the device threads, passed on to the views

    // Runs `event` for every view, on the window thread.
    void tell(void (SessionEvents::*event)());
    template <class Arg>
    void tell(void (SessionEvents::*event)(Arg), Arg value);

    AppState& app_;
    DesktopSessionSetup setup_;
    std::vector<SessionEvents*> views_;
    // What the device threads, the worker and the jobs pass to the window thread goes through
    // this, which drops it once the session is shutting down.
    std::unique_ptr<Link> link_;
    std::unique_ptr<Listener> listener_;
    // Freed only after every thread that uses them has been joined.
    SettingsImage settings_;
    WorkingCopy workingCopy_;
    PostedPrompter jobPrompter_;
    SettingsDirty edits_;
    EditHistory history_;
    std::unique_ptr<KeyboardLock> keyboardLock_;
    std::unique_ptr<DeviceWatch> watch_;
    std::unique_ptr<ProfileStore> store_;
    std::unique_ptr<KeyboardProfiles> ownKeyboard_;
    KeyboardProfiles* keyboard_ = nullptr;
    // Destroyed first: its thread is joined before the watch, the store and the image go.
    KeyboardWorker worker_;
    bool started_ = false;
    bool shutDown_ = false;
};

}  // namespace quillmar
