// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// LightingPanel: per-key colours and the user lighting modes.
#include <algorithm>

#include "desktop/lighting_panel/lighting_panel.h"

namespace quillmar {
namespace {

// The effect code of the user lighting mode. paintKey paints keys only while the lighting is on
// and this effect is selected.
constexpr int kUserModeEffect = 20;
// resetUserModes always looks up the colour template under this profile number, whichever profile
// it resets.
constexpr int kTemplateProfile = 3;

}  // namespace

UserModeFile LightingPanel::modeFile(int profile) const {
    return UserModeFile(userModeFilePath(files_.userColourPrefix, profile));
}

std::filesystem::path LightingPanel::templateFile() const {
    return userModeFilePath(files_.colourTemplatePrefix, kTemplateProfile);
}

// Builds the whole colour table without changing the mirror. It starts from the profile's mirrored
// block and overwrites the colours of the keys the content holds, so positions that no key names
// keep their mirrored bytes. Key i of the content belongs to button i of keyColourButtons(), which
// must have at least as many entries.
LightingGroup LightingPanel::tableWith(int profile, const UserModeContent& content) const {
    std::array<std::uint8_t, kKeyColourBlockSize> block{};
    const auto current = mirror_.block(profile);
    std::copy(current.begin(), current.end(), block.begin());
    const auto& buttons = keyColourButtons();
    for (std::size_t i = 0; i < content.keys.size(); ++i) {
        // Each position takes three bytes in red, green, blue order: position 10 takes bytes 30,
        // 31 and 32.
        const auto at = static_cast<std::size_t>(buttons[i].position) * 3;
        block[at] = content.keys[i].colour.red;
        block[at + 1] = content.keys[i].colour.green;
        block[at + 2] = content.keys[i].colour.blue;
    }
    return keyColourTableGroup(profile, block, keyPositions_);
}

// Makes the loaded mode the panel's state: the mode number, the tool and both colours, then each
// key's colour and link flag in the mirror.
void LightingPanel::takeUserMode(int profile, const UserModeContent& content) {
    modes_.presentMode = content.presentMode;
    modes_.tool = content.settings.tool;
    modes_.baseColour = content.settings.baseColour;
    modes_.brushColour = content.settings.brushColour;
    const auto& buttons = keyColourButtons();
    for (std::size_t i = 0; i < content.keys.size(); ++i) {
        mirror_.setColour(profile, buttons[i].position, content.keys[i].colour);
        // Colours are stored by key position but link flags by button index, so G keys that share
        // one position still keep a flag each.
        mirror_.setLinked(profile, i, content.keys[i].linked);
    }
}

void LightingPanel::fillModeNames(int panelProfile) {
    if (hasKeyColourTable(panelProfile)) {
        modes_.modeNames = modeFile(panelProfile).modeNames();
    }
}

// Sends the loaded colours as one table group and then takes them into the mirror and mode state.
// A profile without a key colour table yields an empty change.
PanelChange LightingPanel::loadUserMode(int panelProfile) {
    PanelChange change;
    if (!hasKeyColourTable(panelProfile)) {
        return change;
    }
    const UserModeContent content = modeFile(panelProfile).loadPresentMode();
    change.groups.push_back(tableWith(panelProfile, content));
    takeUserMode(panelProfile, content);
    return change;
}

// Positions outside 0..kUserModeCount-1 change nothing. The choice is written to the file before
// loadUserMode reloads it. filesWritten is then set from that write alone, replacing
// loadUserMode's value.
PanelChange LightingPanel::onModeSelected(int panelProfile, int position) {
    if (!hasKeyColourTable(panelProfile) || position < 0 || position >= kUserModeCount) {
        return {};
    }
    modes_.presentMode = position;
    const bool written = modeFile(panelProfile).setPresentMode(position);
    PanelChange change = loadUserMode(panelProfile);
    change.filesWritten = written;
    return change;
}

PanelChange LightingPanel::onModeNameEdited(int panelProfile, std::string_view text) {
    PanelChange change;
    if (!hasKeyColourTable(panelProfile) || !modes_.presentModeListed()) {
        return change;  // no mode selected whose name could change
    }
    const std::string name = modeNameText(text);
    modes_.modeNames[static_cast<std::size_t>(modes_.presentMode)] = name;
    change.filesWritten = modeFile(panelProfile).setModeName(modes_.presentMode, name);
    return change;
}

PanelChange LightingPanel::onBrushColour(int panelProfile, const RgbColour& colour) {
    PanelChange change;
    if (!hasKeyColourTable(panelProfile)) {
        return change;
    }
    modes_.brushColour = colour;
    change.filesWritten =
        modeFile(panelProfile).saveModeSettings(modes_.presentMode, modes_.settings());
    return change;
}

PanelChange LightingPanel::onTool(int panelProfile, int tool) {
    PanelChange change;
    // Any tool other than the colour brush and the base brush is ignored.
    if (!hasKeyColourTable(panelProfile) || (tool != kColourBrush && tool != kBaseBrush)) {
        return change;
    }
    modes_.tool = tool;
    change.filesWritten =
        modeFile(panelProfile).saveModeSettings(modes_.presentMode, modes_.settings());
    return change;
}

PanelChange LightingPanel::onBaseColour(int panelProfile, const RgbColour& colour) {
    PanelChange change;
    // Choosing the base colour already in use writes nothing and sends no group.
    if (!hasKeyColourTable(panelProfile) || colour == modes_.baseColour) {
        return change;
    }
    modes_.baseColour = colour;
    // The present mode's settings lead the edit list, and the linked keys' entries follow in the
    // order built below.
    std::vector<IniEdit> edits =
        UserModeFile::modeSettingsEdits(modes_.presentMode, modes_.settings());
    // The linked keys take the new colour: the 105 keys, the G keys, then Fn, one file write.
    const auto& buttons = keyColourButtons();
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (i != kPaintableKeyCount) {
            order.push_back(i);  // the 105 keys, then the G keys
        }
    }
    order.push_back(kPaintableKeyCount);  // Fn comes last
    bool gKeysSaved = false;              // the nine G keys share one entry
    for (const std::size_t i : order) {
        if (!mirror_.linked(panelProfile, i)) {
            continue;
        }
        mirror_.setColour(panelProfile, buttons[i].position, colour);
        // The mirror takes the new colour for every linked G key, but only the first one reached
        // adds a file entry.
        if (buttons[i].position == kGKeyPosition) {
            if (gKeysSaved) {
                continue;
            }
            gKeysSaved = true;
        }
        edits.push_back(
            UserModeFile::keyColourEdit(modes_.presentMode, buttons[i].position, colour, true));
    }
    // The table group is built from the updated mirror and sent even when the write fails;
    // filesWritten tells the caller which happened.
    change.filesWritten = modeFile(panelProfile).write(edits);
    change.groups.push_back(
        keyColourTableGroup(panelProfile, mirror_.block(panelProfile), keyPositions_));
    return change;
}

PanelChange LightingPanel::paintKey(int panelProfile, int buttonId) {
    PanelChange change;
    if (!hasKeyColourTable(panelProfile) || !state_.lightingOn ||
        state_.selectedEffectCode() != kUserModeEffect) {
        return change;
    }
    const auto index = keyColourButtonIndex(buttonId);
    if (!index || !isPaintableKey(*index)) {
        return change;  // G keys are never painted
    }
    // The base brush marks the key linked, so a later base colour change repaints it; the colour
    // brush unlinks it.
    const bool linked = modes_.tool == kBaseBrush;
    const RgbColour colour = linked ? modes_.baseColour : modes_.brushColour;
    const int position = keyColourButtons()[*index].position;
    change.groups.push_back(singleKeyColourGroup(panelProfile, position, colour));
    mirror_.setColour(panelProfile, position, colour);
    mirror_.setLinked(panelProfile, *index, linked);
    change.filesWritten =
        modeFile(panelProfile).saveKeyColour(modes_.presentMode, position, colour, linked);
    return change;
}

PanelChange LightingPanel::setKeyColour(int panelProfile, int position, const RgbColour& colour) {
    PanelChange change;
    // Only profiles 0 to 2 are accepted. Unlike paintKey, this needs neither a key colour table,
    // the lighting switch nor the user mode effect.
    if (panelProfile < 0 || panelProfile > 2 || position < 0 || position >= kKeyColourPositions) {
        return change;
    }
    change.groups.push_back(singleKeyColourGroup(panelProfile, position, colour));
    mirror_.setColour(panelProfile, position, colour);
    const auto& buttons = keyColourButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Every paintable button at this position is unlinked; buttons that are not paintable keep
        // their flags.
        if (buttons[i].position == position && isPaintableKey(i)) {
            mirror_.setLinked(panelProfile, i, false);
        }
    }
    change.filesWritten =
        modeFile(panelProfile).saveKeyColour(modes_.presentMode, position, colour, false);
    return change;
}

// For every profile, each button is linked exactly when its mirrored colour equals the current
// base colour. Nothing is written to a file.
void LightingPanel::refreshLinks() {
    const auto& buttons = keyColourButtons();
    for (int profile = 0; profile < kKeyColourProfiles; ++profile) {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            mirror_.setLinked(profile, i,
                              mirror_.colour(profile, buttons[i].position) == modes_.baseColour);
        }
    }
}

// False without a key colour table; otherwise whatever resetFrom reports for the template file.
bool LightingPanel::resetUserModes(int panelProfile) {
    return hasKeyColourTable(panelProfile) && modeFile(panelProfile).resetFrom(templateFile());
}

}  // namespace quillmar
