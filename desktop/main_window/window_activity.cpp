// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/main_window/window_activity.h"

#include "desktop/main_window/main_window_ids.h"

namespace quillmar {

void WindowActivity::setSettingsDirty(bool dirty) {
    dirty_.set(dirty);
    showApply();
}

void WindowActivity::edited() {
    dirty_.edited();
    showApply();
}

void WindowActivity::applied(std::uint64_t generation) {
    dirty_.applied(generation);
    showApply();
}

void WindowActivity::showApply() {
    view_.setApplyEnabled(dirty_.dirty() && !busy_);
}

void WindowActivity::busyChanged(bool busy) {
    busy_ = busy;
    view_.setJobControlsEnabled(!busy);
    showApply();
    if (busy) {
        if (indicator_.begin()) {
            view_.startTimer(kTimerBusy, kBusyTimerPeriodMs);
        }
        busyTick();  // the indicator shows with the job, not 50 ms later
    }
}

void WindowActivity::busyTick() {
    const BusyIndicator::Step step = indicator_.tick(busy_);
    if (step.frame >= 0) {
        view_.showBusyFrame(step.frame);
    }
    if (step.hide) {
        view_.hideBusy();
        view_.killTimer(kTimerBusy);
    }
}

}  // namespace quillmar
