// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading the lighting for the panel (readLighting), split so that the keyboard part runs on the
// window's keyboard worker:
//   1. window thread: LightingPanel::prepareRead gives a LightingReadJob. When the mode names are
//      asked for, the shown profile's user-mode file is read here and the colour table its
//      present mode gives is computed, ready to be sent.
//   2. worker: runLightingRead sends ReadDeviceInfo; BeginConfig; when the keyboard lists
//      effect 20, the prepared table as its own group (BeginConfig, 8 x WriteKeyColors,
//      EndConfig) inside this one; ReadParameters of 56 bytes at 0, 32, 64, 96; EndConfig.
//   3. window thread: LightingPanel::applyRead takes the result into the panel's state.
#pragma once

#include <array>
#include <atomic>
#include <optional>
#include <string>

#include "device/command_set.h"
#include "device/keyboard_access.h"
#include "lighting/lighting_group.h"
#include "lighting/lighting_readout.h"
#include "lighting/user_mode_file.h"

namespace quillmar {

// The present user mode of a profile as its file gave it, and the table it sends.
struct PreparedUserMode {
    UserModeContent content;
    LightingGroup table;  // the profile's whole key colour table, 8 WriteKeyColors
};

struct LightingReadJob {
    int profile = 0;  // the window's panelProfile when the read was asked for (0..3)
    bool withModeNames = false;
    std::optional<PreparedUserMode> userMode;  // set with mode names for a profile 0..3
};

struct LightingReadResult {
    int profile = 0;
    bool withModeNames = false;
    std::optional<LightingReadout> readout;    // nullopt: the device information was not read
    std::optional<PreparedUserMode> userMode;  // set when it was loaded and sent

    // readLighting's result: -1 when the device information could not be read, else 0.
    int result() const { return readout ? 0 : -1; }
};

LightingReadResult runLightingRead(CommandSet& commands, const LightingReadJob& job);
LightingReadResult runLightingRead(KeyboardAccess& keyboard, const LightingReadJob& job);

}  // namespace quillmar
