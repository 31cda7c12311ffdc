// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/app_focus/focus_following.h"

#include <QGuiApplication>
#include <iostream>

#include "config/file_io.h"
#include "desktop/session/ui_trace.h"

namespace quillmar {

FocusFollowing::FocusFollowing(FocusFollower& follower, std::filesystem::path file)
    : follower_(follower), file_(std::move(file)) {
    // A file replaced by an atomic rename loses its watch: the folder's change brings it back.
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { reload(); });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { reload(); });
}

void FocusFollowing::start() {
    watch();
    reload();
    // Elsewhere (Wayland) only a desktop script tells, through the D-Bus service.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        x11_.start([this](const FocusedApplication& focused) {
            uiTrace("focused application: " +
                    (focused.ownWindow ? "(own window)" : focused.name()));
            follower_.focusChanged(focused);
        });
    }
}

void FocusFollowing::watch() {
    if (file_.empty()) {
        return;
    }
    // The folder is made so that a file made later is seen too.
    ensureFolder(file_.parent_path());
    const QString folder = QString::fromStdString(file_.parent_path().string());
    const QString file = QString::fromStdString(file_.string());
    if (!watcher_.directories().contains(folder)) {
        watcher_.addPath(folder);
    }
    std::error_code error;
    if (std::filesystem::exists(file_, error) && !watcher_.files().contains(file)) {
        watcher_.addPath(file);
    }
}

void FocusFollowing::reload() {
    watch();
    std::string problem;
    std::optional<ApplicationProfiles> profiles = loadApplicationProfiles(file_, &problem);
    if (!profiles) {
        std::cerr << "quillmar: " << file_.string() << ", " << problem
                  << "; the application profiles stay as they were\n";
        return;
    }
    if (*profiles == follower_.profiles()) {
        return;  // the folder changed for another file
    }
    uiTrace("application profiles read");
    follower_.setProfiles(std::move(*profiles));
}

}  // namespace quillmar
