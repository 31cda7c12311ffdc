// The window message that carries a command, and the commands another program of the user may
// send to the running instance through the single-instance channel.
#pragma once

#include <cstdint>

namespace quillmar {

// The window message that carries a command; wParam is the command number.
inline constexpr std::uint32_t kCommandMessage = 0x0111;

// Commands another program of the user may send through the single-instance channel.
inline constexpr int kCommandExit = 32779;
inline constexpr int kCommandFirmwareUpdate = 32780;
inline constexpr int kCommandTrayTooltip = 32784;

}  // namespace quillmar
