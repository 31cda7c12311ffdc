// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/main_window/window_activity.h"

#include <mutex>

#include "desktop/main_window/edit_step_text.h"
#include "desktop/main_window/main_window_ids.h"

namespace quillmar {

// Keeps settingsDirty, the undo history and the busy state in step with each other and with the
// view. Each change updates dirty_ and history_ together under the image lock, then updates Apply
// and Undo/Redo after releasing it. followImage restarts a history whose image revision was
// replaced, and takeAppliedMark takes settingsDirty from the history's applied mark after an undo
// or a redo. setSettingsDirty, used after a read, a restore or dropped edits, sets the flag and
// restarts the history at the current revision and generation, marked as applied only when the
// image is clean.
void WindowActivity::setSettingsDirty(bool dirty) {
    {
        std::lock_guard lock(settings_.mutex());
        dirty_.set(dirty);
        history_.restart(settings_.revision(), dirty_.generation(), !dirty);
    }
    showApply();
    showHistory();
}

void WindowActivity::followImage() {
    // The history restarts only when the image's revision moved on; the new start counts as
    // applied only if the image is clean.
    if (!history_.follows(settings_.revision())) {
        history_.restart(settings_.revision(), dirty_.generation(), !dirty_.dirty());
    }
}

bool WindowActivity::edit(EditStep step, const std::function<bool(ImageContent&)>& change) {
    {
        std::lock_guard lock(settings_.mutex());
        followImage();
        // A change that alters nothing returns here with both the flag and the history untouched
        // and the view not updated.
        if (!history_.edit(settings_.content(), settings_.revision(), step, change)) {
            return false;
        }
        // The edit gets a new generation, and the history records it as its current state so that
        // a later applied(generation) can find it.
        dirty_.edited();
        history_.reached(dirty_.generation());
    }
    showApply();
    showHistory();
    return true;
}

void WindowActivity::edited() {
    {
        std::lock_guard lock(settings_.mutex());
        dirty_.edited();
        // False: the new start holds an edit that no Apply has written yet.
        history_.restart(settings_.revision(), dirty_.generation(), false);
    }
    showApply();
    showHistory();
}

void WindowActivity::applied(std::uint64_t generation) {
    {
        std::lock_guard lock(settings_.mutex());
        // When the history knows the written generation, settingsDirty is whether the current
        // state differs from it: Apply of generation 5 followed by an edit to generation 6 leaves
        // the image dirty.
        if (history_.follows(settings_.revision()) && history_.applied(generation)) {
            dirty_.set(!history_.atApplied());
        } else {
            // Not a state of this history (the image was read again meanwhile): only an image
            // that was not edited since the copy Apply wrote is clean.
            dirty_.applied(generation);
            followImage();
        }
    }
    showApply();
    showHistory();
}

std::optional<EditStep> WindowActivity::undo() {
    std::optional<EditStep> step;
    {
        std::lock_guard lock(settings_.mutex());
        followImage();
        step = history_.undo(settings_.content(), settings_.revision());
        // The applied mark moves only when a step was taken; an empty undo leaves settingsDirty as
        // it was.
        if (step) {
            takeAppliedMark();
        }
    }
    showApply();
    showHistory();
    return step;
}

std::optional<EditStep> WindowActivity::redo() {
    std::optional<EditStep> step;
    {
        std::lock_guard lock(settings_.mutex());
        followImage();
        step = history_.redo(settings_.content(), settings_.revision());
        if (step) {
            takeAppliedMark();
        }
    }
    showApply();
    showHistory();
    return step;
}

void WindowActivity::takeAppliedMark() {
    // The image changed: an Apply that copied it before must not count as applying it now.
    dirty_.edited();
    history_.reached(dirty_.generation());
    // Undoing back to exactly the applied state makes the image clean, even though a new
    // generation was issued.
    dirty_.set(!history_.atApplied());
}

std::optional<EditStep> WindowActivity::nextUndo() const {
    std::lock_guard lock(settings_.mutex());
    return history_.nextUndo(settings_.revision());
}

std::optional<EditStep> WindowActivity::nextRedo() const {
    std::lock_guard lock(settings_.mutex());
    return history_.nextRedo(settings_.revision());
}

void WindowActivity::showHistory() {
    std::optional<EditStep> undoStep;
    std::optional<EditStep> redoStep;
    {
        std::lock_guard lock(settings_.mutex());
        followImage();
        undoStep = history_.nextUndo(settings_.revision());
        redoStep = history_.nextRedo(settings_.revision());
    }
    view_.showUndoRedo(undoMenuText(undoStep), undoStep.has_value(), redoMenuText(redoStep),
                       redoStep.has_value());
    // Runs after the view update and outside the lock.
    dirty_.historyChanged();
}

void WindowActivity::showApply() {
    // Apply needs unapplied edits and no running job.
    view_.setApplyEnabled(dirty_.dirty() && !busy_);
}

void WindowActivity::busyChanged(bool busy) {
    busy_ = busy;
    view_.setJobControlsEnabled(!busy);
    showApply();
    if (busy) {
        // The timer starts only when the indicator reports a new start.
        if (indicator_.begin()) {
            view_.startTimer(kTimerBusy, kBusyTimerPeriodMs);
        }
        busyTick();  // the indicator shows with the job, not 50 ms later
    } else {
        // The job may have read or restored the image: a history of the old one is gone.
        showHistory();
    }
}

void WindowActivity::busyTick() {
    const BusyIndicator::Step step = indicator_.tick(busy_);
    if (step.frame >= 0) {
        view_.showBusyFrame(step.frame);
    }
    // The timer keeps running after the job ends until the indicator asks to hide, so the last
    // frames can still show.
    if (step.hide) {
        view_.hideBusy();
        view_.killTimer(kTimerBusy);
    }
}

}  // namespace quillmar
