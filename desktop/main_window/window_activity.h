// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's activity: `settingsDirty`, the undo history of the unapplied edits and the busy
// state of the keyboard worker, kept in line with the controls. Apply is enabled while the image
// holds unapplied edits and no job runs; Undo and Redo name the step they would take; while a job
// runs the busy indicator animates (timer 1050) and the controls that would start a conflicting
// job are disabled.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "desktop/main_window/busy_indicator.h"
#include "desktop/main_window/main_window_view.h"
#include "desktop/session/edit_history.h"
#include "desktop/session/settings_dirty.h"
#include "store/settings_image.h"

namespace quillmar {

class WindowActivity {
public:
    // `edits` is the session's settingsDirty and `history` its undo history of `settings`; this
    // keeps Apply's enabled state and the menu's Undo and Redo in line with them.
    WindowActivity(MainWindowView& view, SettingsDirty& edits, SettingsImage& settings,
                   EditHistory& history)
        : view_(view), dirty_(edits), settings_(settings), history_(history) {}

    SettingsDirty& dirty() { return dirty_; }
    const SettingsDirty& dirty() const { return dirty_; }
    bool settingsDirty() const { return dirty_.dirty(); }
    // The one setter of settingsDirty after the image was read, restored or its edits dropped:
    // the undo history starts anew from the image as it is.
    void setSettingsDirty(bool dirty);
    // An edit of the image as one step of the undo history: `change` runs under the image lock
    // and says whether it changed anything. False when it did not.
    bool edit(EditStep step, const std::function<bool(ImageContent&)>& change);
    // An edit the history did not see (made on the image directly, under the image lock): the
    // history starts anew and the edit is unapplied.
    void edited();
    // Apply wrote the image of `generation`.
    void applied(std::uint64_t generation);

    // The image back as before the last step, or after the last undone one; the step taken.
    // Apply's state follows: undoing past the last Apply leaves edits to apply, undoing back to
    // exactly what was applied leaves none.
    std::optional<EditStep> undo();
    std::optional<EditStep> redo();
    // What undo() and redo() would take now (nothing once the image was replaced).
    std::optional<EditStep> nextUndo() const;
    std::optional<EditStep> nextRedo() const;
    // Undo and Redo shown again (after a job that may have replaced the image, a language change).
    void showHistory();

    bool busy() const { return busy_; }
    // From the worker's busy handler.
    void busyChanged(bool busy);
    // Timer 1050.
    void busyTick();
    const BusyIndicator& indicator() const { return indicator_; }

private:
    void showApply();
    // Under the image lock: a history of an image that was replaced since starts anew.
    void followImage();
    // settingsDirty from the history's applied mark, after an undo or a redo.
    void takeAppliedMark();

    MainWindowView& view_;
    SettingsDirty& dirty_;
    SettingsImage& settings_;
    EditHistory& history_;
    BusyIndicator indicator_;
    bool busy_ = false;
};

}  // namespace quillmar
