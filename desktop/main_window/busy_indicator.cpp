// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/main_window/busy_indicator.h"

namespace quillmar {

bool BusyIndicator::begin() {
    // Each begin restarts the minimum count, so a job that starts while the indicator still shows
    // keeps it up for at least two more ticks.
    ticksShown_ = 0;
    if (visible_) {
        return false;
    }
    visible_ = true;
    return true;
}

BusyIndicator::Step BusyIndicator::tick(bool workerBusy) {
    Step step;
    if (!visible_) {
        step.hide = true;
        return step;
    }
    if (!workerBusy && ticksShown_ >= kMinimumTicks) {
        visible_ = false;
        step.hide = true;
        return step;
    }
    step.frame = frame_;
    // Wraps after the tenth picture: frame 9 is followed by frame 0.
    frame_ = frame_ + 1 < kFrameCount ? frame_ + 1 : 0;
    ++ticksShown_;
    return step;
}

}  // namespace quillmar
