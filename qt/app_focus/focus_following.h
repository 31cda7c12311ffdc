// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's side of the application profiles: it reads the per-user rules file and follows
// its changes (inotify, through QFileSystemWatcher: whoever edits it, the dialog, quillmar-cli or
// an editor), and tells the window's focus follower which application has the focus, from X11.
// On Wayland only a desktop script can tell (the D-Bus service's FocusedApplicationChanged).
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <filesystem>

#include "desktop/app_profiles/focus_follower.h"
#include "desktop/app_profiles/focus_source.h"
#include "qt/app_focus/x11_focus_watch.h"

namespace quillmar {

class FocusFollowing : public QObject {
public:
    FocusFollowing(FocusFollower& follower, std::filesystem::path file);

    // Reads the file, watches it, and follows the X11 focus when the program runs on X11.
    void start();
    // The running applications for the dialog's Add (none where the desktop does not tell).
    RunningApplications& running() { return x11_; }

private:
    void reload();
    void watch();

    FocusFollower& follower_;
    std::filesystem::path file_;
    QFileSystemWatcher watcher_;
    X11FocusWatch x11_;
};

}  // namespace quillmar
