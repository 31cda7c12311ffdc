// What the main window needs of the lighting panel. The profile flows call these at the points
// the lighting follows the profile: the keyboard-profile refresh (`readLighting` with mode names,
// then `showLighting`), a profile button (`readLighting` with mode names, `leaveLighting` while the
// switch is on, `showLighting` once the profile is selected), the keyboard's lighting-change event
// (timer 1051: `readLighting` without mode names, `showLighting`), the no-profile event (timer
// 1053: panelProfile := 3, `readLighting`, `showLighting`, `leaveLighting`) and Restore defaults
// (`restoreDefaultLighting` while the switch is on). Key clicks go to `paintKey` while
// `lightingOn` is true.
//
// Threads: `readLighting` talks to the keyboard and is called only from a keyboard-worker job
// (it may send its own command group inside that job); every other call is made on the window
// thread, and a change that has to reach the keyboard is queued as a job of its own.
//
// PanelLighting (window/panel_lighting.h) is the implementation over the lighting panel.
#pragma once

#include "device/keyboard_access.h"

namespace quillmar {

class LightingPort {
public:
    virtual ~LightingPort() = default;

    // Worker thread, inside a job: the device information and the four lighting records (and,
    // with mode names, the present user mode, sent to the keyboard inside the read's group). The
    // result is taken into the panel by the next showLighting. -1 when the device information
    // can't be read (the panel then keeps its values), else 0.
    virtual int readLighting(KeyboardAccess& keyboard, bool withModeNames) = 0;
    // Window thread: the last read taken in, and every panel control in line with the state (the
    // checked report-rate button among them).
    virtual void showLighting() = 0;
    // Window thread: the lighting switch off, without asking.
    virtual void leaveLighting() = 0;
    // Window thread: the lighting part of Restore defaults (only while the switch is on).
    virtual void restoreDefaultLighting() = 0;
    // The lighting switch: while on, key clicks colour keys.
    virtual bool lightingOn() const = 0;
    // Window thread: a click on a key button while the switch is on (per-key colours).
    virtual void paintKey(int controlId) = 0;
};

}  // namespace quillmar
