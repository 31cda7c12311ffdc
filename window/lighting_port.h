// What the main window needs of the lighting panel. The profile flows call these at the points
// the lighting follows the profile: the keyboard-profile refresh (`readLighting` with mode names,
// then `showLighting`), a profile button (`readLighting` with mode names, `leaveLighting` while the
// switch is on, `showLighting` once the profile is selected), the keyboard's lighting-change event
// (timer 1051: `readLighting` without mode names, `showLighting`), the no-profile event (timer
// 1053: panelProfile := 3, `readLighting`, `showLighting`, `leaveLighting`) and Restore defaults
// (`restoreDefaultLighting` while the switch is on). Key clicks go to per-key colouring while
// `lightingOn` is true.
//
// Threads: `readLighting` talks to the keyboard and is called only from a keyboard-worker job
// (it may send its own command group inside that job); every other call is made on the window
// thread, and a change that has to reach the keyboard is queued as a job of its own.
//
// BasicLighting below is the part the main window needs today (the report rate of the selected
// profile, read with the lighting records, shown on the four report-rate buttons); the lighting
// panel replaces it with the full panel behind the same interface.
#pragma once

#include <functional>
#include <mutex>

#include "device/keyboard_access.h"
#include "lighting/lighting_readout.h"
#include "window/panel_state.h"

namespace quillmar {

class LightingPort {
public:
    virtual ~LightingPort() = default;

    // Worker thread, inside a job: the device information and the four lighting records into the
    // panel's state; the report rate of panelProfile into the panel state. -1 when the device
    // information can't be read (the state keeps its old values), else 0.
    virtual int readLighting(KeyboardAccess& keyboard, bool withModeNames) = 0;
    // Window thread: every panel control in line with the state (the checked report-rate button
    // among them).
    virtual void showLighting() = 0;
    // Window thread: the lighting switch off, without asking.
    virtual void leaveLighting() = 0;
    // Window thread: the lighting part of Restore defaults (only while the switch is on).
    virtual void restoreDefaultLighting() = 0;
    // The lighting switch: while on, key clicks colour keys.
    virtual bool lightingOn() const = 0;
};

class BasicLighting : public LightingPort {
public:
    // showReportRate checks the report-rate button of a rate (0..3) on the window thread.
    BasicLighting(PanelState& panel, std::function<void(int rate)> showReportRate);

    int readLighting(KeyboardAccess& keyboard, bool withModeNames) override;
    void showLighting() override;
    void leaveLighting() override {}
    void restoreDefaultLighting() override {}
    bool lightingOn() const override { return false; }

    // The records as last read (slot 0..3).
    LightingRecord record(int slot) const;

private:
    PanelState& panel_;
    std::function<void(int)> showReportRate_;
    mutable std::mutex mutex_;
    std::optional<LightingReadout> readout_;
};

}  // namespace quillmar
