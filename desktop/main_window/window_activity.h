// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's activity: `settingsDirty` and the busy state of the keyboard worker, kept in line
// with the controls. Apply is enabled while the image holds unapplied edits and no job runs; while
// a job runs the busy indicator animates (timer 1050) and the controls that would start a
// conflicting job are disabled.
#pragma once

#include "desktop/main_window/busy_indicator.h"
#include "desktop/main_window/main_window_view.h"
#include "desktop/session/settings_dirty.h"

namespace quillmar {

class WindowActivity {
public:
    // `edits` is the session's settingsDirty; this keeps Apply's enabled state in line with it.
    WindowActivity(MainWindowView& view, SettingsDirty& edits) : view_(view), dirty_(edits) {}

    SettingsDirty& dirty() { return dirty_; }
    const SettingsDirty& dirty() const { return dirty_; }
    bool settingsDirty() const { return dirty_.dirty(); }
    // The one setter of settingsDirty and Apply's enabled state.
    void setSettingsDirty(bool dirty);
    // An edit of the image (call it under the image lock).
    void edited();
    // Apply wrote the image of `generation`.
    void applied(std::uint64_t generation);

    bool busy() const { return busy_; }
    // From the worker's busy handler.
    void busyChanged(bool busy);
    // Timer 1050.
    void busyTick();
    const BusyIndicator& indicator() const { return indicator_; }

private:
    void showApply();

    MainWindowView& view_;
    SettingsDirty& dirty_;
    BusyIndicator indicator_;
    bool busy_ = false;
};

}  // namespace quillmar
