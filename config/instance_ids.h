// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What another program of the user may send to the running instance through the single-instance
// channel: the only place where the window messages of the program's past remain, with the tags
// their wParam must carry, because other processes speak them.
#pragma once

#include <cstdint>

namespace quillmar {

// The messages and their tags (the tags are four letters as the bytes of a little-endian word).
enum InstanceMessage : std::uint32_t {
    WM_MAIN_KILL = 0x4D4B,     // end the running instance
    WM_MAIN_OPEN = 0x5350,     // open its window
    WM_MAIN_PROFILE = 0x5452,  // with kTagKeyboardChanged: the keyboard was changed elsewhere
};

enum InstanceTag : std::uint64_t {
    kTagKill = 0x4C4C494B,  // "KILL"
    kTagOpen = 0x4F50454E,  // 'OPEN'
    // quillmar-cli changed the keyboard's configuration, which is read again.
    kTagKeyboardChanged = 0x4B424348,  // 'KBCH'
};

// The window message that carries a command; wParam is the command number.
inline constexpr std::uint32_t kCommandMessage = 0x0111;

// Commands another program of the user may send through the single-instance channel.
inline constexpr int kCommandExit = 32779;
inline constexpr int kCommandFirmwareUpdate = 32780;
inline constexpr int kCommandTrayTooltip = 32784;

}  // namespace quillmar
