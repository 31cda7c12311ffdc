// Sends the settings image to the keyboard: a working copy is taken, the macro area encoded, the
// key tables built from the default key table, and the whole sent as one command group.
#pragma once

#include <mutex>
#include <vector>

#include "device/keyboard_access.h"
#include "shell/prompter.h"
#include "store/settings_image.h"

namespace quillmar {

// The snapshot the keyboard is written from, guarded by its own lock (taken inside the image
// lock, never the other way round).
struct WorkingCopy {
    mutable std::recursive_mutex mutex;
    ImageBytes image{};
    MacroList macros;
    std::vector<std::uint8_t> textArea;
};

// Profiles 0, 1 and 2, or only the keyboard's active profile. True when the last key table was
// written. Refused (false, nothing sent) when the default key table has not been read from the
// keyboard connected now ("MAIN_DEFAULT_MATRIX_PROMPT" is shown), when the macros don't fit the
// keyboard's macro memory, or when only the active profile is asked for and it is unknown or not
// 0..2.
bool writeToKeyboard(SettingsImage& settings, WorkingCopy& workingCopy, KeyboardAccess& keyboard,
                     Prompter& prompter, bool allProfiles);

}  // namespace quillmar
