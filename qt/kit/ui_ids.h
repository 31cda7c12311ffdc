// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The ids of the skinned-window layer: the commands the tray menu and the single-instance channel
// deliver to the main window, the window message that carries a command, and the tray icon's own
// numbers. The custom messages and their tags are the device layer's (device/window_messages.h).
#pragma once

#include <cstdint>

#include "config/instance_ids.h"

namespace quillmar {

// Tray menu commands.
inline constexpr int kCommandOpen = 32771;
inline constexpr int kCommandAbout = 32773;
inline constexpr int kCommandTrayExit = 32774;

// The commands another program may send (kCommandExit, kCommandFirmwareUpdate,
// kCommandTrayTooltip) and the command message are in shell/instance_ids.h.

// The tray icon's id and the callback message of its mouse actions.
inline constexpr int kTrayIconId = 140;
inline constexpr int kTrayCallbackMessage = 1725;

}  // namespace quillmar
