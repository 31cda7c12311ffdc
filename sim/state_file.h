// Keeps the simulated keyboard's memories in a file between runs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "device/keyboard_models.h"
#include "sim/keyboard_firmware.h"

namespace quillmar::sim {

// Loads the memories of a keyboard of this model. Nothing when the file is missing; an error
// text when it is unreadable, of another model or damaged.
struct LoadedState {
    std::optional<FirmwareMemory> memory;
    std::string error;
};
LoadedState loadStateFile(const std::filesystem::path& file, const KeyboardModel& model);

// Writes to a temporary file beside it and renames it over the old one; false (old file kept)
// when anything fails.
bool saveStateFile(const std::filesystem::path& file, const KeyboardModel& model,
                   const FirmwareMemory& memory);

}  // namespace quillmar::sim
