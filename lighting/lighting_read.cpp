// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lighting/lighting_read.h"

#include "lighting/effect_list.h"

namespace quillmar {

LightingReadResult runLightingRead(CommandSet& commands, const LightingReadJob& job) {
    LightingReadResult result;
    result.profile = job.profile;
    result.withModeNames = job.withModeNames;
    // The callback runs inside the readout's BeginConfig, after the device information and before
    // the records, so the table goes out within the same group.
    result.readout = readLightingRecords(commands, [&](const LightingReadout& readout) {
        // The table is sent only when mode names were asked for, a table was prepared and effect
        // 20 is listed; userMode is then recorded whatever the send returned.
        if (job.withModeNames && job.userMode && effectPosition(readout.effects, 20) >= 0) {
            sendLightingGroup(commands, job.userMode->table);
            result.userMode = job.userMode;
        }
    });
    return result;
}

LightingReadResult runLightingRead(KeyboardAccess& keyboard, const LightingReadJob& job) {
    return runLightingRead(keyboard.commands(), job);
}

}  // namespace quillmar
