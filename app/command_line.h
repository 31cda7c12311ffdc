// The command line of `quillmar`: "/Start" and "/Kill" in any letter case, and
// "--simulate[=STATE_FILE]" to run against the simulated keyboard. Anything else is ignored.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillmar {

enum class InstanceRequest { Start, Kill };

struct CommandLine {
    // "/Start" and "/Kill" in the order given.
    std::vector<InstanceRequest> requests;
    bool simulate = false;
    std::optional<std::filesystem::path> simulatorState;
};

CommandLine parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace quillmar
