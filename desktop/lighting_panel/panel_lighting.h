// The lighting panel of the main window without widgets: the LightingPort the window's profile
// flows call, the handlers of the panel's controls, the per-key colours and the lighting preview
// (timer 1052). It wraps the lighting core's LightingPanel and PreviewEngine, queues every
// keyboard write on the window's one keyboard worker and tells a LightingPanelView what to show.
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
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/lighting_panel/colour_edit.h"
#include "desktop/lighting_panel/lighting_panel.h"
#include "lighting/preview_engine.h"
#include "desktop/session/keyboard_worker.h"
#include "desktop/lighting_panel/lighting_panel_view.h"
#include "desktop/lighting_panel/lighting_port.h"
#include "desktop/main_window/main_window_view.h"
#include "desktop/lighting_panel/panel_state.h"

namespace quillmar {

class KeyMapLogic;
class MainWindowLogic;
class ProfileLogic;

struct PanelLightingParts {
    LightingPanelFiles files;
    PanelState& panel;
    // The keyboard, and the command set's profile that addresses the key colours (the device
    // watch's panelProfile()); both none without a keyboard link.
    KeyboardAccess* keyboard = nullptr;
    std::atomic<int>* keyColourProfile = nullptr;
    MainWindowView& window;  // timers and the report-rate buttons
    LightingPanelView& view;
    std::unique_ptr<PreviewRandom> previewRandom = makeClockSeededRandom();
};

class PanelLighting : public LightingPort {
public:
    explicit PanelLighting(PanelLightingParts parts);
    PanelLighting(const PanelLighting&) = delete;
    PanelLighting& operator=(const PanelLighting&) = delete;

    // The window logic the panel works with: its keyboard worker, Select profile (the lighting
    // switch) and the key map (assignments shown again when the switch goes off).
    void attach(MainWindowLogic& logic);

    // ---- LightingPort
    int readLighting(KeyboardAccess& keyboard, bool withModeNames) override;
    void showLighting() override;
    void leaveLighting() override;
    void restoreDefaultLighting() override;
    bool lightingOn() const override;
    void paintKey(int controlId) override;

    // ---- The panel's controls (window thread)
    void onSwitchClicked();                                             // 1167
    void onEffectSelected(int listPosition);                            // 1146
    void onSliderMessage(std::uintptr_t wParam, std::intptr_t lParam);  // WM_MAIN_SLIDER
    void onDirection(int direction);                                    // 1149: 255, 1150: 0
    void onColourPicked(const RgbColour& colour);                       // 1152, 1155
    void onMulticolourToggle();                                         // 1156, 1175
    void onColourChoice(int choice);                                    // 1194..1197: 0..3
    void onModeSelected(int position);                                  // 1198 selection
    void onModeNameEdited(std::string_view text);                       // 1198 text
    void onBrushColour(const RgbColour& colour);                        // 1160
    void onBaseColour(const RgbColour& colour);                         // 1162
    void onTool(int tool);                                              // 1164: 0, 1165: 1
    // 1208..1210: what the edit shows after a change (the values are not sent).
    static ColourEditValue onColourEdited(std::string_view text) { return clampColourEdit(text); }

    // ---- The preview
    void onPreviewTimer();  // timer 1052
    // The window was shown (true) or hidden or minimised (false).
    void setWindowShown(bool shown);
    bool previewRunning() const { return previewTimerRunning_; }

    LightingView view() const;
    // The lighting switch waits for Select profile.
    bool switchPending() const { return switchPending_; }

private:
    struct PendingRead {
        LightingReadResult result;
        std::uint64_t groupsSentBefore = 0;   // lighting jobs that had run when it was read
        std::uint64_t fileChangesBefore = 0;  // user-mode file writes when it was prepared
    };

    // Queues the change's groups as one job, does what it asks of the key map, and shows.
    void apply(PanelChange change, const char* jobName);
    void show();
    void showKeyColours();
    void readAgain(bool withModeNames);
    void enter();
    bool previewWanted(const LightingView& view) const;
    void updatePreviewTimer(const LightingView& view);

    PanelState& panelState_;
    KeyboardAccess* keyboard_;
    std::atomic<int>* keyColourProfile_;
    MainWindowView& window_;
    LightingPanelView& view_;
    KeyboardWorker* worker_ = nullptr;
    ProfileLogic* profiles_ = nullptr;
    KeyMapLogic* keyMap_ = nullptr;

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
};

// The key buttons that show the frame of each matrix position (G1..G9 share one).
std::span<const int> keyButtonsAtPosition(int position);

}  // namespace quillmar
