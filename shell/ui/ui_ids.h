// The ids of the skinned-window layer: the commands the tray menu and the single-instance channel
// deliver to the main window, the window message that carries a command, and the tray icon's own
// numbers. The custom messages and their tags are the device layer's (device/window_messages.h).
#pragma once

#include <cstdint>

namespace quillmar {

// The window message that carries a command; wParam is the command number.
inline constexpr std::uint32_t kCommandMessage = 0x0111;

// Tray menu commands.
inline constexpr int kCommandOpen = 32771;
inline constexpr int kCommandAbout = 32773;
inline constexpr int kCommandTrayExit = 32774;

// Commands another program of the user may send through the single-instance channel.
inline constexpr int kCommandExit = 32779;
inline constexpr int kCommandFirmwareUpdate = 32780;
inline constexpr int kCommandTrayTooltip = 32784;

// The tray icon's id and the callback message of its mouse actions.
inline constexpr int kTrayIconId = 140;
inline constexpr int kTrayCallbackMessage = 1725;

}  // namespace quillmar
