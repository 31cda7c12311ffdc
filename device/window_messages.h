// The main window's custom messages, their wParam tags, the timers the device threads start on
// the window and the notification-area icons: the ids of the device layer, in one header that
// needs no library (the single-instance channel checks the same numbers).
#pragma once

#include <cstdint>

namespace quillmar {

// Custom messages of the main window and the tags their wParam must carry.
enum MainWindowMessage : std::uint32_t {
    WM_MAIN_KILL = 0x4D4B,
    WM_MAIN_OPEN = 0x5350,
    WM_MAIN_INIT = 0x4D4E,
    WM_MAIN_PROFILE = 0x5452,
    WM_MAIN_GKEYS = 0x5045,
    WM_MAIN_LANGUAGE = 0x5041,
    WM_MAIN_DETACHED = 0x4753,
    WM_MAIN_SLIDER = 0x28D1,
};

enum MainWindowTag : std::uint64_t {
    kTagKill = 0x4C4C494B,      // "KILL" as the bytes of a little-endian word
    kTagOpen = 0x4F50454E,      // 'OPEN'
    kTagInit = 0x494E4954,      // 'INIT'
    kTagProfile = 0x50524F46,   // 'PROF'
    kTagLanguage = 0x4C414E47,  // 'LANG'
    kTagGKeys = 0x4C4544,       // 'LED'
    // WM_MAIN_PROFILE from another program of the user over the single-instance channel: it
    // changed the keyboard's configuration, which is read again.
    kTagKeyboardChanged = 0x4B424348,  // 'KBCH'
};

// Timers the device threads start on the main window (period 0: fire once, at once).
enum MainWindowTimer : int {
    kTimerLightingChanged = 1051,
    kTimerNoProfile = 1053,
    kTimerProfileChanged = 1054,
};

// Notification-area icons.
enum TrayIconId : int {
    kIconDisconnected = 128,
    kIconConnected = 141,
    kIconAlert = 142,
};

}  // namespace quillmar
