/*
 * Keeps the lighting records last read from the keyboard and passes the report rate of the panel's
 * profile slot from them to the panel state and on to the window's callback. The mutex guards the
 * stored readout between the worker-thread read and record lookups from other threads.
 */
#include "window/lighting_port.h"

namespace quillmar {

BasicLighting::BasicLighting(PanelState& panel, std::function<void(int rate)> showReportRate)
    : panel_(panel), showReportRate_(std::move(showReportRate)) {}

int BasicLighting::readLighting(KeyboardAccess& keyboard, bool /*withModeNames*/) {
    std::optional<LightingReadout> readout = readLightingRecords(keyboard.commands());
    if (!readout) {
        return -1;
    }
    const int slot = panel_.panelProfile();
    if (readout->recordsRead && slot >= 0 && slot < kLightingSlotCount) {
        panel_.setReportRate(readout->record(slot).reportRate);
    }
    std::lock_guard lock(mutex_);
    readout_ = std::move(readout);
    return 0;
}

void BasicLighting::showLighting() {
    if (showReportRate_) {
        showReportRate_(panel_.reportRate());
    }
}

LightingRecord BasicLighting::record(int slot) const {
    std::lock_guard lock(mutex_);
    // Before any successful read, or for a slot outside 0..3, a default record is returned.
    if (!readout_ || slot < 0 || slot >= kLightingSlotCount) {
        return {};
    }
    return readout_->record(slot);
}

}  // namespace quillmar
