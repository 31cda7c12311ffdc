// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The lighting panel's controller: the panel's controls call it, the main window's profile flows
// call it at the points the lighting follows the profile (readLighting inside a keyboard-worker
// job, then showLighting; leaveLighting; restoreDefaultLighting), and it tells a
// LightingPanelView what to show. It wraps the panel's rules (LightingPanel) and the preview
// engine, and queues every keyboard write on the session's one keyboard worker.
//
// Writes: every change the panel makes is one worker job that sends the change's groups in order
// (sendLightingGroups), so a slider dragged across its range sends one group per position it
// stopped at, in the order the positions came, and nothing runs on the window thread. Without a
// keyboard the panel changes its state and sends nothing.
//
// Reads: `readLighting` runs inside a worker job; its result waits until the next `showLighting`
// on the window thread takes it. A result that could miss a change the user made meanwhile (a
// lighting group queued behind the read, or a user-mode file written after it was prepared) is
// not taken: the panel keeps what the user did and reads the keyboard once more.
//
// Preview: while the lighting switch is on, the keyboard has an editable profile and the window
// is shown (not hidden, not minimised), timer 1052 runs every 50 ms; each tick asks the preview
// engine for the effect's frame and repaints only the key frames whose colour changed. In every
// other case the timer is stopped, so a hidden window does no work at all.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/lighting_panel/colour_edit.h"
#include "desktop/lighting_panel/lighting_panel.h"
#include "desktop/lighting_panel/lighting_panel_host.h"
#include "desktop/lighting_panel/lighting_panel_view.h"
#include "desktop/lighting_panel/panel_state.h"
#include "desktop/session/desktop_session.h"
#include "lighting/preview_engine.h"

namespace quillmar {

struct LightingPanelParts {
    LightingPanelFiles files;
    PanelState& panel;  // the profile the main window shows, and its report rate
    LightingPanelView& view;
    LightingPanelHost& host;
    std::unique_ptr<PreviewRandom> previewRandom = makeClockSeededRandom();
};

class LightingPanelController {
public:
    LightingPanelController(DesktopSession& session, LightingPanelParts parts);
    LightingPanelController(const LightingPanelController&) = delete;
    LightingPanelController& operator=(const LightingPanelController&) = delete;

    // ---- What the main window's profile flows call
    // Worker thread, inside a job: the device information and the four lighting records (and,
    // with mode names, the present user mode, sent to the keyboard inside the read's group). The
    // result is taken into the panel by the next showLighting. -1 when the device information
    // can't be read (the panel then keeps its values), else 0.
    // With refreshLinks (the keyboard's profile refresh), once the result is taken every key
    // whose colour is the base colour is linked to it (LightingPanel::refreshLinks).
    int readLighting(KeyboardAccess& keyboard, bool withModeNames, bool refreshLinks = false);
    // Window thread: the last read taken in, and every panel control in line with the state (the
    // checked report-rate button among them).
    void showLighting();
    // The lighting switch off, without asking.
    void leaveLighting();
    // The lighting part of Restore defaults (only while the switch is on).
    void restoreDefaultLighting();
    // The lighting switch: while on, key clicks colour keys (paintKey).
    bool lightingOn() const;
    void paintKey(int controlId);
    // One key position of the shown profile (0..2) takes `colour`, from outside the window (the
    // D-Bus service); `done` gets whether the keyboard took it.
    void setKeyColour(int position, const RgbColour& colour, std::function<void(bool)> done);

    // ---- The panel's controls (window thread)
    void onSwitchClicked();                              // 1167
    void onEffectSelected(int listPosition);             // 1146
    void onSlider(LightingSlider slider, int position);  // 1178, 1179
    void onDirection(int direction);                     // 1149: 255, 1150: 0
    void onColourPicked(const RgbColour& colour);        // 1152, 1155
    void onMulticolourToggle();                          // 1156, 1175
    void onColourChoice(int choice);                     // 1194..1197: 0..3
    void onBacklightClicked();                           // 1222
    void onModeSelected(int position);                   // 1198 selection
    void onModeNameEdited(std::string_view text);        // 1198 text
    void onBrushColour(const RgbColour& colour);         // 1160
    void onBaseColour(const RgbColour& colour);          // 1162
    void onTool(int tool);                               // 1164: 0, 1165: 1
    // 1208..1210: what the edit shows after each change of its text.
    static ColourEditValue onColourEdited(std::string_view text) { return clampColourEdit(text); }
    // 1208..1210 (channel 0 red, 1 green, 2 blue): the typed value is done (Enter, or the focus
    // left the edit); it sets that channel of the colour being edited and is sent like a picked
    // colour.
    void onColourValueDone(int channel, std::string_view text);

    // ---- Painting keys by dragging over them (effect 20 with the switch on)
    // Clicks and drags on key buttons paint them.
    bool paintsKeys() const;
    // The mouse went down on a key button.
    void beginPaintStroke(int controlId);
    // With the mouse still down, it is over this key button (0: over no key). The key where the
    // stroke began is painted once the stroke leaves it; every key entered after is painted.
    void paintStrokeOver(int controlId);
    void endPaintStroke();

    // ---- The preview
    void onPreviewTimer();  // timer 1052
    // The window was shown (true) or hidden or minimised (false).
    void setWindowShown(bool shown);

    LightingView view() const;
    // The lighting switch waits for Select profile.
    bool switchPending() const { return switchPending_; }

private:
    struct PendingRead {
        LightingReadResult result;
        std::uint64_t groupsSentBefore = 0;   // lighting jobs that had run when it was read
        std::uint64_t fileChangesBefore = 0;  // user-mode file writes when it was prepared
        bool refreshLinks = false;
    };

    // Queues the change's groups as one job, does what it asks of the key map, and shows.
    // `done` (may be empty) gets the job's result; a change that sends nothing runs no job.
    void apply(PanelChange change, const char* jobName, std::function<void(int)> done = {});
    void show();
    void showKeyColours();
    void readAgain(bool withModeNames);
    void enter();
    bool previewWanted(const LightingView& view) const;
    void updatePreviewTimer(const LightingView& view);

    DesktopSession& session_;
    PanelState& panelState_;
    LightingPanelView& view_;
    LightingPanelHost& host_;

    // The panel is used on the window thread and, to prepare a read, by the worker.
    mutable std::mutex mutex_;
    LightingPanel panel_;
    std::optional<PendingRead> pending_;
    std::uint64_t fileChanges_ = 0;             // under mutex_
    std::uint64_t groupsSubmitted_ = 0;         // window thread
    std::atomic<std::uint64_t> groupsSent_{0};  // written by the worker

    PreviewEngine engine_;
    std::vector<KeyFrame> frames_;  // reused by every tick
    bool windowShown_ = false;
    bool previewTimerRunning_ = false;
    bool shownOn_ = false;  // the switch state the key buttons were last set up for
    bool switchPending_ = false;
    // The paint stroke: where it began, the key it is over, whether it left its first key.
    int strokeStart_ = 0;
    int strokeOver_ = 0;
    bool strokeLeftStart_ = false;
};

// The key buttons that show the frame of each matrix position (G1..G9 share one).
std::span<const int> keyButtonsAtPosition(int position);

}  // namespace quillmar
