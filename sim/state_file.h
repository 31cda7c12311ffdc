// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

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

// The keyboard to simulate for `--simulate[=FILE] [--model M]`, decided before the keyboard is
// made: a file that exists keeps the keyboard it holds (its controller wins over the default);
// without a file, or with one that does not exist yet, the requested model, else 320f:505b.
// Nothing, with `error` naming the path, when the file exists but cannot be read, is not a
// simulator state file, is damaged, or holds another controller than an explicitly requested
// one (the error names both). The file is only read.
struct SimulatedModelChoice {
    std::optional<KeyboardModel> model;
    std::string error;
};
SimulatedModelChoice chooseSimulatedModel(const std::optional<std::filesystem::path>& stateFile,
                                          const std::optional<KeyboardModel>& requested);

// "0c45:7903", "320f:505b".
std::string modelName(const KeyboardModel& model);

// Writes to a temporary file beside it and renames it over the old one; false (old file kept)
// when anything fails.
bool saveStateFile(const std::filesystem::path& file, const KeyboardModel& model,
                   const FirmwareMemory& memory);

}  // namespace quillmar::sim
