// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The bodies of the main window's keyboard-worker jobs. Each runs on the worker thread, takes the
// settings-image lock only to copy, replace or save the image (never while it waits for the
// keyboard), and talks to the keyboard through the command set, which takes the transport lock
// per report. The window thread therefore never waits long for the image lock.
#pragma once

#include <cstdint>
#include <filesystem>

#include "config/prompter.h"
#include "desktop/session/keyboard_profiles.h"
#include "desktop/session/settings_dirty.h"
#include "store/keyboard_writer.h"
#include "store/profile_store.h"
#include "store/settings_image.h"

namespace quillmar {

struct ApplyOutcome {
    bool written = false;          // the keyboard took the macro area and the key tables
    std::uint64_t generation = 0;  // the edit generation of the image that was written
    KeyboardWriteResult write;     // what was written, or why not
};

// Apply: under the image lock the image is copied; the copy goes to the keyboard
// (`writeSettingsToKeyboard`: the macro area, the active profile's key table and the tables of
// the other profiles whose macro positions moved), and then into the cache file, which so never
// holds what the keyboard does not.
ApplyOutcome applySettings(SettingsImage& settings, WorkingCopy& workingCopy,
                           KeyboardAccess& keyboard, ProfileStore& store, Prompter& prompter,
                           const SettingsDirty& dirty);

// The refresh of WM_MAIN_PROFILE: the active profile is read from the keyboard again, then the
// keyboard's configuration goes into the cache file and the image (`refreshFromKeyboard`; a
// failed read leaves the image a stand-in).
KeyboardReadResult refreshSettings(KeyboardProfiles& keyboard, ProfileStore& store);

// Select profile n, as decided on the window thread (the question has been answered there).
struct ProfileSwitch {
    int profile = 0;
    bool applyFirst = false;  // "Yes": Apply's group first; no switch when it fails
    // "No": the unapplied edits are dropped: the image from the cache file (checked as an
    // imported file is), or from the keyboard when the cache can't be used.
    bool reloadCache = false;
};
// kProfileSwitchWriteFailed: the keyboard did not take the new active profile.
enum ProfileSwitchResult : int {
    kProfileSwitched = 1,
    kProfileSwitchApplyFailed = -1,
    kProfileSwitchWriteFailed = -2,
};
struct ProfileSwitchOutcome {
    int result = kProfileSwitched;
    ApplyOutcome applied;       // applyFirst: the Apply
    KeyboardReadResult reread;  // reloadCache: the keyboard read in place of the cache, if any
};
ProfileSwitchOutcome switchProfile(const ProfileSwitch& request, SettingsImage& settings,
                                   WorkingCopy& workingCopy, KeyboardProfiles& keyboard,
                                   ProfileStore& store, Prompter& prompter,
                                   const SettingsDirty& dirty);

// Loads the cache file, with the checks of an imported file, into a fresh image and takes it only
// when it passed and loaded.
bool reloadFromCache(SettingsImage& settings, const ProfileStore& store);

// What a restore did: nothing (the file was refused, or key tables could not be built for this
// keyboard), or the file became the image and was or was not written to the keyboard.
enum class RestoreOutcome { Refused, Written, NotWritten };

// Restore (32776): the import check, the file into the image, all three profiles to the keyboard,
// then the cache file. A refused file shows "MAIN_PROMPT_INPORT" and sends nothing; so does a
// keyboard whose default key table can't be read on this connection
// ("MAIN_DEFAULT_MATRIX_PROMPT"), and the image then keeps what the keyboard holds. `write` gets
// what the write did.
RestoreOutcome restoreFromFile(const std::filesystem::path& file, SettingsImage& settings,
                               WorkingCopy& workingCopy, KeyboardAccess& keyboard,
                               ProfileStore& store, Prompter& prompter, KeyboardWriteResult& write);

// Backup (32777): the image into a .fwc file (".fwc" added when the name has no extension).
bool backupToFile(std::filesystem::path file, ProfileStore& store);

}  // namespace quillmar
