// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's controller: the window's widgets call its typed methods, the desktop session
// tells it of the keyboard's events, and it composes the parts of the window's logic (the keyboard
// map, the profiles, Apply and its neighbours, the lighting panel, the window's activity) over the
// session's one keyboard worker. It owns no widget: it tells a MainWindowView and a
// LightingPanelView what to show. CQuillmarDlg (qt/main_window) is its Qt view.
#pragma once

#include <functional>

#include <optional>

#include "config/app_profile_store.h"
#include "desktop/app_profiles/focus_follower.h"
#include "desktop/key_assignment/key_assignment_apply.h"
#include "desktop/key_assignment/key_assignment_request.h"
#include "desktop/key_assignment/key_assignment_snapshot.h"
#include "desktop/lighting_panel/lighting_panel_controller.h"
#include "desktop/lighting_panel/lighting_panel_host.h"
#include "desktop/lighting_panel/panel_state.h"
#include "desktop/main_window/apply_logic.h"
#include "desktop/main_window/key_map_logic.h"
#include "desktop/main_window/profile_logic.h"
#include "desktop/main_window/window_activity.h"
#include "desktop/main_window/window_context.h"
#include "desktop/session/desktop_session.h"
#include "desktop/session/session_events.h"

namespace quillmar {

struct MainWindowViews {
    MainWindowView& window;
    LightingPanelView& lighting;
    // The window thread's message boxes, questions and file choices.
    Prompter& prompter;
    // "PROFILES" (the Flip state among them).
    AppProfileStore profileStrings;
    // The per-user files of the lighting panel.
    LightingPanelFiles lightingFiles;
    std::unique_ptr<PreviewRandom> previewRandom = makeClockSeededRandom();
};

class MainWindowController : public SessionEvents,
                             private LightingPanelHost,
                             private FocusFollowerHost {
public:
    // Hears the session's keyboard events from now on.
    MainWindowController(DesktopSession& session, MainWindowViews views);
    ~MainWindowController() override;
    MainWindowController(const MainWindowController&) = delete;
    MainWindowController& operator=(const MainWindowController&) = delete;

    // ---- The window's controls (window thread)
    // A key button, a G key, Fn, D1..D6, or the macro entry 1007.
    void onKeyClick(int controlId);
    // Apply 1006 (and OK); `done` gets what it did.
    void onApply(std::function<void(ApplyLogic::Result)> done = {});
    void onProfileButton(int profile);  // 1135..1137: 0..2
    void onRestoreDefaults();           // 1138
    void onReportRate(int rate);        // 1147, 1168, 1169, 1170: 0..3
    void onMarkSwitch();                // 1144
    void onFlip();                      // 1130, 1131
    void onDeviceTest();                // 1008: the keyboard's test command
    void onRestore();                   // 32776
    void onBackup();                    // 32777
    void onBusyTimer();                 // timer 1050
    void onStatusNoteTimer();           // timer 1055: the note goes
    // The firmware update program was started (the keyboard is in boot mode) or could not be.
    void firmwareHandedOff(bool started);
    // The language changed: the note on screen is shown again in it.
    void relabel();
    // Exit from the window, its menu or the tray menu. With unapplied edits the user is asked
    // ("MAIN_APPLY_PROMPT"): Yes applies them and exits once they are written (a failed write is
    // reported and the program stays), No exits, Cancel stays. Without edits it exits at once.
    // `exitNow` runs the shutdown.
    void requestExit(std::function<void()> exitNow);
    // Another program of the user (quillmar-cli) changed the keyboard: it is read again.
    void keyboardChangedElsewhere();
    // The D-Bus service wrote report rate `rate` for profile `slot`: the buttons show it when the
    // window shows that profile.
    void reportRateWrittenElsewhere(int slot, int rate);
    // The lit state and tooltips of G1..G9 again.
    void refreshGKeys();
    // Ctrl+Z and Ctrl+Shift+Z (Ctrl+Y), Undo and Redo of the window's menu: the image as before
    // the last step of the edit history (after the last undone one), the keys and marks shown
    // again. False when there was nothing to take, or a key-assignment dialog is open.
    bool undo();
    bool redo();

    // ---- The key-assignment dialog (window thread)
    // What the dialog for this key works on, copied from the settings image.
    KeyAssignmentSnapshot keyAssignmentSnapshot(const KeyAssignmentRequest& request);
    // What the dialog chose for the key: installed under the image lock, marked unapplied, the
    // keys shown again. The key's snapshot after it; nothing when the commit was refused.
    std::optional<KeyAssignmentSnapshot> installKeyAssignment(const KeyAssignmentRequest& request,
                                                              KeyAssignmentCommit commit);

    // ---- SessionEvents (window thread)
    void keyboardAttached() override;
    void profileChanged() override;
    void lightingChanged() override;
    void noEditableProfile() override;
    void activeProfileRead(int profile) override;

    KeyboardWorker& worker() { return session_.worker(); }
    WindowActivity& activity() { return activity_; }
    KeyMapLogic& keyMap() { return keyMap_; }
    ProfileLogic& profiles() { return profiles_; }
    ApplyLogic& applying() { return apply_; }
    LightingPanelController& lighting() { return lighting_; }
    PanelState& panel() { return panel_; }
    StatusNote& note() { return note_; }
    // The keyboard's profile following the focused application.
    FocusFollower& focus() { return focus_; }
    WindowContext& context() { return context_; }

private:
    // LightingPanelHost
    void selectActiveProfile(std::function<void(bool selected)> done) override;
    void showKeyAssignments() override;
    void showReportRate(int rate) override;
    bool takeHistoryStep(std::optional<EditStep> (WindowActivity::*step)());
    // FocusFollowerHost
    int activeProfile() const override;
    bool switchMustWait() const override;
    void switchProfile(int profile) override;
    void showSwitchWaiting(const std::string& application, int profile) override;

    DesktopSession& session_;
    MainWindowView& view_;
    PanelState panel_;
    WindowActivity activity_;
    StatusNote note_;
    LightingPanelController lighting_;
    WindowContext context_;
    KeyMapLogic keyMap_;
    ApplyLogic apply_;
    ProfileLogic profiles_;
    FocusFollower focus_{*this};
    int editsListener_ = 0;
    bool exitQuestionShown_ = false;
};

// The report rate (0..3) of a report-rate button, -1 for other ids.
int reportRateOfButton(int id);
int reportRateButton(int rate);

}  // namespace quillmar
