#include "lighting/lighting_read.h"

#include "lighting/effect_list.h"

namespace quillmar {

LightingReadResult runLightingRead(CommandSet& commands, std::atomic<int>& keyColourProfile,
                                   const LightingReadJob& job) {
    LightingReadResult result;
    result.profile = job.profile;
    result.withModeNames = job.withModeNames;
    result.readout = readLightingRecords(commands, [&](const LightingReadout& readout) {
        if (job.withModeNames && job.userMode && effectPosition(readout.effects, 20) >= 0) {
            sendLightingGroup(commands, keyColourProfile, job.userMode->table);
            result.userMode = job.userMode;
        }
    });
    return result;
}

LightingReadResult runLightingRead(KeyboardAccess& keyboard, std::atomic<int>& keyColourProfile,
                                   const LightingReadJob& job) {
    return runLightingRead(keyboard.commands(), keyColourProfile, job);
}

}  // namespace quillmar
