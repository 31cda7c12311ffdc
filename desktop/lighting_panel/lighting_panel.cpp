// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// LightingPanel: reading, showing and the effects panel's controls.
#include "desktop/lighting_panel/lighting_panel.h"

#include <algorithm>

#include "desktop/lighting_panel/lighting_panel_ids.h"
#include "desktop/lighting_panel/lighting_switch_store.h"
#include "desktop/lighting_panel/slider_rules.h"
#include "lighting/effect_list.h"

namespace quillmar {
namespace {

// The slots that hold an editable lighting record. Every method that writes a record rejects -1
// and any slot at or past kLightingSlotCount.
bool validSlot(int slot) {
    return slot >= 0 && slot < kLightingSlotCount;
}

// Looked up by code, not by list position, when defaults are restored.
constexpr int kDefaultEffect = 1;

}  // namespace

LightingPanel::LightingPanel(LightingPanelFiles files, int keyPositions)
    : files_(std::move(files)), keyPositions_(keyPositions) {}

// Prepares the user-mode part before the read runs. With mode names and a valid profile, it loads
// the mode file and builds its key table now, so applyRead only takes the finished result.
// Otherwise userMode stays empty and applyRead keeps the previous mode names.
LightingReadJob LightingPanel::prepareRead(int panelProfile, bool withModeNames) const {
    LightingReadJob job;
    job.profile = panelProfile;
    job.withModeNames = withModeNames;
    if (withModeNames && validSlot(panelProfile)) {
        PreparedUserMode mode;
        mode.content = modeFile(panelProfile).loadPresentMode();
        mode.table = tableWith(panelProfile, mode.content);
        job.userMode = std::move(mode);
    }
    return job;
}

// Clears the effects and selection before checking the readout. A failed read returns -1 with an
// empty effect list and nothing selected; records and the other values keep what was known.
// Success returns 0.
int LightingPanel::applyRead(const LightingReadResult& result) {
    state_.effects.clear();
    state_.selectedPosition = -1;
    if (!result.readout) {
        return -1;
    }
    const LightingReadout& readout = *result.readout;
    state_.effects = readout.effects;
    state_.activeProfile = readout.activeProfile();
    if (result.userMode && validSlot(result.profile)) {
        modes_.modeNames = result.userMode->content.names;
        takeUserMode(result.profile, result.userMode->content);
    }
    for (std::size_t slot = 0; slot < state_.records.size(); ++slot) {
        // A record the keyboard did not send keeps what was known of it.
        if (readout.slotRead[slot]) {
            state_.records[slot] = readout.records[slot];
        }
    }
    // The panel's values come from the profile shown in the panel, which need not be the active
    // profile that the readout reports.
    if (validSlot(result.profile)) {
        takeRecord(result.profile);
    }
    // After each read, the switch is read from the user settings file; it is not taken from the
    // readout.
    state_.lightingOn = readLightingSwitch(files_.userSettingsFile);
    return 0;
}

// Decodes the stored bytes of one slot into the panel's current values. The index is not checked
// here, so callers pass a valid slot.
void LightingPanel::takeRecord(int slot) {
    const LightingRecord record =
        LightingRecord::fromBytes(state_.records[static_cast<std::size_t>(slot)]);
    state_.effectCode = record.effectCode;
    state_.brightness = record.brightness;
    state_.speed = record.speed;
    state_.direction = record.direction;
    state_.multicolour = record.multicolour;
    state_.colour = record.colour;
    state_.reportRate = record.reportRate;
    state_.colourChoice = record.colourChoice;
}

// Must follow applyRead, since it selects from the effect list and effect code left by that read.
// For activeProfile kNoProfileSlot or above it shows the notice and returns kNoProfileSlot;
// otherwise it returns panelProfile. With the switch off, no effect is marked active even though
// the stored effect is selected.
int LightingPanel::showLighting(int panelProfile, int activeProfile) {
    state_.arrowEffect = state_.effectCode;
    if (activeProfile >= kNoProfileSlot) {
        // Nothing can be edited: only the notice is shown, nothing is selected.
        state_.noProfile = true;
        state_.selectedPosition = -1;
        return kNoProfileSlot;
    }
    state_.noProfile = false;
    state_.selectedPosition = effectPosition(state_.effects, state_.effectCode);
    state_.activeEffect = state_.lightingOn ? state_.effectCode : kNoActiveEffect;
    return panelProfile;
}

LightingView LightingPanel::view() const {
    return lightingView(state_, modes_);
}

// Copies each write's bytes into the cached record at its field offset and drops bytes past the
// record's end. It then packs all writes into one parameter group. An invalid profile or no writes
// gives an empty change. Example: a two-byte write at the record's last offset caches only its
// first byte, while the group still carries both.
PanelChange LightingPanel::writeFields(int panelProfile, std::vector<FieldWrite> writes) {
    PanelChange change;
    if (!validSlot(panelProfile) || writes.empty()) {
        return change;
    }
    LightingRecordBytes& record = state_.records[static_cast<std::size_t>(panelProfile)];
    for (const FieldWrite& write : writes) {
        for (std::size_t i = 0; i < write.bytes.size(); ++i) {
            const std::size_t at = static_cast<std::size_t>(write.field) + i;
            if (at < record.size()) {
                record[at] = write.bytes[i];
            }
        }
    }
    change.groups.push_back(parameterGroup(panelProfile, std::move(writes)));
    return change;
}

// A position outside the list changes nothing. The record is written before effectCode changes,
// using the multicolour state as it stands. The key marks are cleared and previewRestart goes back
// to 0.
PanelChange LightingPanel::onEffectChange(int panelProfile, int listPosition) {
    if (listPosition < 0 || static_cast<std::size_t>(listPosition) >= state_.effects.size()) {
        return {};
    }
    const int code = state_.effects[static_cast<std::size_t>(listPosition)];
    state_.selectedPosition = listPosition;
    state_.arrowEffect = code;
    PanelChange change = writeFields(panelProfile, effectWrites(code, state_.multicolour));
    change.clearKeyMarks = true;
    state_.previewRestart = 0;
    state_.effectCode = static_cast<std::uint8_t>(code);
    state_.activeEffect = code;
    return change;
}

// Turns each position into its stored value first; if that equals the current value, nothing is
// written. Any slider other than Brightness is handled as Speed.
PanelChange LightingPanel::onSliderMoved(int panelProfile, LightingSlider slider, int position) {
    if (slider == LightingSlider::Brightness) {
        const std::uint8_t value = brightnessOfPosition(position);
        if (value == state_.brightness) {
            return {};
        }
        state_.brightness = value;
        return writeFields(panelProfile, brightnessWrites(value));
    }
    const std::uint8_t value = speedOfPosition(position);
    if (value == state_.speed) {
        return {};
    }
    state_.speed = value;
    return writeFields(panelProfile, speedWrites(value));
}

// Only the two direction values are taken. arrowEffect follows the selected effect, so the arrows
// are drawn for it.
PanelChange LightingPanel::onDirection(int panelProfile, int direction) {
    if (direction != kDirectionFirst && direction != kDirectionSecond) {
        return {};
    }
    state_.arrowEffect = state_.selectedEffectCode();
    state_.direction = static_cast<std::uint8_t>(direction);
    return writeFields(panelProfile, directionWrites(state_.direction));
}

// Picking one colour always turns multicolour off in the panel's state.
PanelChange LightingPanel::onColourPicked(int panelProfile, const RgbColour& colour) {
    state_.multicolour = false;
    state_.colour = colour;
    return writeFields(panelProfile, colourWrites(colour));
}

PanelChange LightingPanel::onMulticolourToggle(int panelProfile) {
    state_.multicolour = !state_.multicolour;
    return writeFields(panelProfile, multicolourWrites(state_.multicolour));
}

// Choices from 0 to kMaxColourChoice are taken; others are ignored.
PanelChange LightingPanel::onColourChoice(int panelProfile, int choice) {
    if (choice < 0 || choice > kMaxColourChoice) {
        return {};
    }
    state_.colourChoice = static_cast<std::uint8_t>(choice);
    return writeFields(panelProfile, colourChoiceWrites(state_.colourChoice));
}

// Switches the backlight through brightness alone. Off remembers the brightness, capped at
// kMaxBrightness, and writes 0. On writes the remembered value, or kMaxBrightness when none was
// kept. Example: brightness 3 becomes 0 with litBrightness 3, and the next toggle gives 3 again.
PanelChange LightingPanel::onBacklightToggle(int panelProfile) {
    if (!validSlot(panelProfile) || state_.noProfile) {
        return {};
    }
    if (state_.brightness > 0) {
        state_.litBrightness = std::min(state_.brightness, kMaxBrightness);
        state_.brightness = 0;
    } else {
        state_.brightness = state_.litBrightness > 0 ? state_.litBrightness : kMaxBrightness;
    }
    return writeFields(panelProfile, brightnessWrites(state_.brightness));
}

// Changes one channel (0 red, 1 green, 2 blue) of whichever colour colourTargetOf names, clamped
// to 0..255; an unchanged channel writes nothing. The result goes through the same path as picking
// that colour, so editing the effect colour also turns multicolour off.
PanelChange LightingPanel::onColourValueEdited(int panelProfile, int channel, int value) {
    const ColourTarget target = colourTargetOf(state_);
    if (target == ColourTarget::None || channel < 0 || channel > 2) {
        return {};
    }
    RgbColour colour = target == ColourTarget::BrushColour ? modes_.brushColour : state_.colour;
    const auto byte = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
    std::uint8_t& changed = channel == 0 ? colour.red : (channel == 1 ? colour.green : colour.blue);
    if (changed == byte) {
        return {};
    }
    changed = byte;
    return target == ColourTarget::BrushColour ? onBrushColour(panelProfile, colour)
                                               : onColourPicked(panelProfile, colour);
}

// When the switch is on, it turns lighting off at once. When off, selectProfile runs first, and
// false leaves everything unchanged; an empty selectProfile skips that step.
PanelChange LightingPanel::setLightingSwitch(int panelProfile,
                                             const std::function<bool()>& selectProfile) {
    if (state_.lightingOn) {
        return leaveLighting();
    }
    if (selectProfile && !selectProfile()) {
        return {};
    }
    return enterLighting(panelProfile);
}

// The change carries no parameter groups. filesWritten tells whether the switch was stored in the
// user settings file, and the selected effect becomes active.
PanelChange LightingPanel::enterLighting(int /*panelProfile*/) {
    PanelChange change;
    state_.lightingOn = true;
    change.filesWritten = writeLightingSwitch(files_.userSettingsFile, true);
    change.clearKeyMarks = true;
    state_.activeEffect = state_.selectedEffectCode();
    return change;
}

// Besides clearing the marks, asks for the assigned keys to be marked again, and leaves no effect
// active.
PanelChange LightingPanel::leaveLighting() {
    PanelChange change;
    state_.lightingOn = false;
    change.filesWritten = writeLightingSwitch(files_.userSettingsFile, false);
    change.clearKeyMarks = true;
    change.remarkAssignedKeys = true;
    state_.activeEffect = kNoActiveEffect;
    return change;
}

// Does nothing while lighting is off. It selects effect 1, resets the user modes, writes the whole
// default record and copies its fields into the panel state. Groups are appended in that order, so
// the full record write is sent last, after the effect write.
PanelChange LightingPanel::restoreDefaultLighting(int panelProfile) {
    if (!state_.lightingOn) {
        return {};
    }
    PanelChange change;
    // 1. Effect 1, as if chosen from the list (it writes the multicolour state it finds).
    if (const int position = effectPosition(state_.effects, kDefaultEffect); position >= 0) {
        change = onEffectChange(panelProfile, position);
    } else {
        // The list lacks effect 1, so the same state is set directly without an effect write; only
        // the record write below carries it.
        state_.selectedPosition = -1;
        state_.arrowEffect = kDefaultEffect;
        state_.previewRestart = 0;
        state_.effectCode = kDefaultEffect;
        state_.activeEffect = kDefaultEffect;
        change.clearKeyMarks = true;
    }
    // 2 and 3: the fields of the default record.
    const LightingRecordBytes& defaults = defaultLightingRecord();
    // 4. The user modes of the profile start again from the template.
    if (userModesInUse() && validSlot(panelProfile)) {
        // A failed reset marks the change as not fully written, but the mode names and the user
        // mode are still loaded.
        if (!resetUserModes(panelProfile)) {
            change.filesWritten = false;
        }
        fillModeNames(panelProfile);
        PanelChange load = loadUserMode(panelProfile);
        change.groups.insert(change.groups.end(), load.groups.begin(), load.groups.end());
    }
    // 5. The whole default record in one write.
    PanelChange record = writeFields(
        panelProfile,
        {FieldWrite{kFieldEffect, std::vector<std::uint8_t>(defaults.begin(), defaults.end())}});
    change.groups.insert(change.groups.end(), record.groups.begin(), record.groups.end());
    // Copying the fields after the write keeps the shown values equal to the bytes just stored;
    // effectCode was already set at the start.
    const LightingRecord fields = LightingRecord::fromBytes(defaults);
    state_.brightness = fields.brightness;
    state_.direction = fields.direction;
    state_.speed = fields.speed;
    state_.colour = fields.colour;
    state_.multicolour = fields.multicolour;
    state_.reportRate = fields.reportRate;
    state_.colourChoice = fields.colourChoice;
    return change;
}

}  // namespace quillmar
