// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Sends the settings image to the keyboard: a working copy is taken, the macro area encoded, the
// key tables built from the default key table, and the whole sent as one command group.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "config/prompter.h"
#include "device/keyboard_access.h"
#include "store/keyboard_mirror.h"
#include "store/settings_image.h"

namespace quillmar {

// The snapshot the keyboard is written from, guarded by its own lock (taken inside the image
// lock, never the other way round), and what the keyboard holds as far as the program knows.
struct WorkingCopy {
    mutable std::recursive_mutex mutex;
    ImageBytes image{};
    MacroList macros;
    std::vector<std::uint8_t> textArea;
    KeyboardMirror mirror;
};

// Why a write did not reach the keyboard whole.
enum class KeyboardWriteFailure {
    None,
    // Nothing sent:
    StandInImage,     // the image is not the keyboard's configuration (it could not be read)
    DefaultKeyTable,  // the keyboard's default key table could not be read
    DeviceInfo,       // the keyboard's macro memory size could not be read
    NoProfile,        // only the active profile was asked for, and it is unknown or not 0..2
    MacrosTooLong,    // the macros don't fit the keyboard's macro memory
    // The group stopped, EndConfig was sent:
    MacroAreaRefused,  // the keyboard did not take the macro area: no key table was sent
    KeyTableRefused,   // it did not take the key table of failedProfile: no later one was sent
};

struct KeyboardWriteResult {
    KeyboardWriteFailure failure = KeyboardWriteFailure::None;
    int failedProfile = -1;   // KeyTableRefused: the profile whose table was refused
    int commandResult = 1;    // what the refused command returned
    std::vector<int> tables;  // the profiles whose key tables the keyboard took, in order
    bool userTold = false;    // a message saying why was shown already

    bool ok() const { return failure == KeyboardWriteFailure::None; }
};

// Writes the image. With allProfiles the macro area and the key tables of profiles 0, 1 and 2
// (an imported file replaces everything). Otherwise the macro area, the active profile's key
// table, and the table of every other profile whose entries would now differ from what the
// keyboard holds: key tables name macros by their position in the macro area, so a deleted or
// moved macro changes the tables of profiles nobody edited.
//
// Refused with nothing sent: a stand-in image (single-profile writes only); the default key table
// or the device information still unread after reading them again ("MAIN_DEFAULT_MATRIX_PROMPT"
// is shown for the table); an unknown active profile; macros too long for the keyboard
// ("EXTRA_MACRO_TOO_LONG"). A command the keyboard refuses stops the group (EndConfig is still
// sent) and the write fails. Macros that fit only without names are sent without them and
// "EXTRA_PROFILE_SPACE_TIGHT" is shown.
KeyboardWriteResult writeSettingsToKeyboard(SettingsImage& settings, WorkingCopy& workingCopy,
                                            KeyboardAccess& keyboard, Prompter& prompter,
                                            bool allProfiles);

// The same, true when all of it was written.
bool writeToKeyboard(SettingsImage& settings, WorkingCopy& workingCopy, KeyboardAccess& keyboard,
                     Prompter& prompter, bool allProfiles);

// What failed, in the current language, to fill the "%s" of the messages that report a write
// ("the keyboard did not take the key table of profile 2").
std::string keyboardWriteFailureText(const KeyboardWriteResult& result);

}  // namespace quillmar
