// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The lighting panel and the per-key colours without widgets: what each control of the panel
// decides, the state it keeps, the files it writes and the write groups it sends.
//
// Every operation runs on the window thread. It changes the state at once (the panel keeps a new
// value even when the keyboard does not take it), writes the per-user files at once, and returns
// the write groups as a PanelChange; the window queues them, in order, as one job on its keyboard
// worker, which sends them with sendLightingGroups. An operation that changes nothing returns no
// groups, and then nothing is queued. After an operation the widgets show view().
//
// The profile the panel shows and edits (panelProfile: 0..2, or 3 when the keyboard has no
// editable profile) belongs to the main window and is passed in; a profile outside 0..3 writes
// nothing.
//
// How the window wires it:
//   - a change:   PanelChange c = panel.onX(panelProfile, ...); show panel.view(); when
//                 !c.sendsNothing(), queue one worker job that runs
//                 sendLightingGroups(keyboard, c.groups);
//                 c.clearKeyMarks / c.remarkAssignedKeys go to the key map.
//   - a read:     LightingReadJob j = panel.prepareRead(panelProfile, withModeNames) (or
//                 onLightingChangedTimer for timer 1051); the worker job runs
//                 runLightingRead(keyboard, j) and posts the result; back on
//                 the window thread: panel.applyRead(result); panelProfile =
//                 panel.showLighting(panelProfile, activeProfile); show panel.view().
//   - key frames: when view().keyColoursShown, every key button draws
//                 keyColours().buttonColour(panelProfile, buttonId) as its frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "desktop/lighting_panel/lighting_state.h"
#include "desktop/lighting_panel/lighting_view.h"
#include "lighting/key_colour_mirror.h"
#include "lighting/lighting_group.h"
#include "lighting/lighting_read.h"

namespace quillmar {

// The panel's two sliders (1178 and 1179).
enum class LightingSlider { Brightness, Speed };

struct LightingPanelFiles {
    std::filesystem::path userSettingsFile;      // "ucfg.ini" in the per-user folder
    std::filesystem::path userColourPrefix;      // <per-user folder>/"UserDengColor_"
    std::filesystem::path colourTemplatePrefix;  // <program folder>/"Skins/UserDengColor_"
};

// What an operation asks of the window besides showing view().
struct PanelChange {
    std::vector<LightingGroup> groups;  // send in this order (one job); empty: nothing to send
    bool clearKeyMarks = false;         // clear the key buttons' selection frames and marks
    bool remarkAssignedKeys = false;    // the key map shows key assignments again
    bool filesWritten = true;           // false when a per-user file could not be written

    bool sendsNothing() const { return groups.empty(); }
};

class LightingPanel {
public:
    explicit LightingPanel(LightingPanelFiles files, int keyPositions = 126);

    // The keyboard's number of key positions (126 or 128), known at connect.
    void setKeyPositions(int keyPositions) { keyPositions_ = keyPositions; }

    // ---- Reading and showing
    LightingReadJob prepareRead(int panelProfile, bool withModeNames) const;
    // Takes a read's result: the effect list, the records, the shown profile's fields, the
    // stored switch and (when it was loaded) the present user mode. Returns readLighting's
    // result: -1 when the device information could not be read (the effect list is then empty and
    // everything else keeps its value), else 0.
    int applyRead(const LightingReadResult& result);
    // showLighting: selects the stored effect in the list and decides what is shown. Returns the
    // panelProfile the window continues with: 3 when the keyboard's active profile is 3 or more
    // (no editable profile), else the one passed in.
    int showLighting(int panelProfile, int activeProfile);
    LightingView view() const;

    // Timer 1051 (the keyboard reported a lighting change): a read without mode names; once its
    // result is applied the window runs showLighting and shows view().
    LightingReadJob onLightingChangedTimer(int panelProfile) const {
        return prepareRead(panelProfile, false);
    }

    // ---- Lighting effects panel
    PanelChange onEffectChange(int panelProfile, int listPosition);
    // A slider at a position (any value: clamped to 0..24). Nothing is written when the value
    // does not change.
    PanelChange onSliderMoved(int panelProfile, LightingSlider slider, int position);
    PanelChange onDirection(int panelProfile, int direction);  // 255 first arrow, 0 second
    PanelChange onColourPicked(int panelProfile, const RgbColour& colour);
    PanelChange onMulticolourToggle(int panelProfile);
    PanelChange onColourChoice(int panelProfile, int choice);  // 0..3
    // The backlight switch: off writes brightness 0, on writes back the brightness it had (full
    // brightness when it was dark already when read).
    PanelChange onBacklightToggle(int panelProfile);
    // A colour value edit (0 red, 1 green, 2 blue) changed the colour being edited: the user
    // mode's brush colour with effect 20, else the effect's colour (as picked from a colour
    // button). Nothing when no colour is being edited or the colour stays the same.
    PanelChange onColourValueEdited(int panelProfile, int channel, int value);
    // A click on the switch. Turning it on first runs the window's profile selection for the
    // keyboard's active profile; when that refuses (returns false) nothing changes.
    PanelChange setLightingSwitch(int panelProfile, const std::function<bool()>& selectProfile);
    PanelChange enterLighting(int panelProfile);  // the switch turned on
    PanelChange leaveLighting();                  // the switch turned off, without asking
    // The lighting part of the window's "default" command; nothing while the switch is off.
    PanelChange restoreDefaultLighting(int panelProfile);

    // ---- Per-key colours and user modes
    void fillModeNames(int panelProfile);
    PanelChange loadUserMode(int panelProfile);
    PanelChange onModeSelected(int panelProfile, int position);
    PanelChange onModeNameEdited(int panelProfile, std::string_view text);
    PanelChange onBrushColour(int panelProfile, const RgbColour& colour);
    PanelChange onBaseColour(int panelProfile, const RgbColour& colour);
    PanelChange onTool(int panelProfile, int tool);  // 0 colour brush, 1 base brush
    // A click on a key button while the switch is on: paints it when effect 20 is selected.
    PanelChange paintKey(int panelProfile, int buttonId);
    // One key position of profile 0..2 takes `colour` from outside the window (the D-Bus
    // service), whatever effect is shown: the mirror, the present user mode's file and the
    // keyboard follow, and the key no longer follows the base colour.
    PanelChange setKeyColour(int panelProfile, int position, const RgbColour& colour);
    // Every key button's linked flag in all four blocks := (its colour = the base colour).
    void refreshLinks();
    // Copies the template over the profile's user-mode file; false when the template can't be
    // read (the user's file is then left alone) or the write failed.
    bool resetUserModes(int panelProfile);
    // A user lighting mode is in use: the keyboard lists effect 20.
    bool userModesInUse() const { return state_.listsEffect(20); }

    const LightingState& state() const { return state_; }
    const UserModeState& userModes() const { return modes_; }
    const KeyColourMirror& keyColours() const { return mirror_; }
    const LightingPanelFiles& files() const { return files_; }
    // The preview has started over after an effect change.
    void markPreviewRestarted() { state_.previewRestart = 1; }

private:
    UserModeFile modeFile(int profile) const;
    std::filesystem::path templateFile() const;
    // The table a mode's content gives the profile's block.
    LightingGroup tableWith(int profile, const UserModeContent& content) const;
    void takeUserMode(int profile, const UserModeContent& content);
    void takeRecord(int slot);
    // One parameter group for the writes, and the written bytes kept in the record mirror.
    PanelChange writeFields(int panelProfile, std::vector<FieldWrite> writes);

    LightingPanelFiles files_;
    int keyPositions_;
    LightingState state_;
    UserModeState modes_;
    KeyColourMirror mirror_;
};

}  // namespace quillmar
