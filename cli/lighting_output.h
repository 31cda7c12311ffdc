// How lighting records are printed by "info" and "lighting".
#pragma once

#include <ostream>
#include <string>

#include "cli/json_writer.h"
#include "lighting/lighting_record.h"

namespace quillmar {

// The effect's name from the language file ("MODE" section); empty when it has none.
std::string effectName(int code);

// "Profile 1: effect 5 (Breathing), brightness 24, ..." (slot 3: "No profile (slot 3): ...").
void printLightingRecord(std::ostream& out, int slot, const LightingRecord& record);

// The members effect, brightness, speed, direction, multicolour, colour ("RRGGBB") and
// report_rate, written into the object being written.
void writeLightingMembers(JsonWriter& json, const LightingRecord& record);

}  // namespace quillmar
