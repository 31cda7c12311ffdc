// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/session/keyboard_jobs.h"

#include "config/language.h"

namespace quillmar {

ApplyOutcome applySettings(SettingsImage& settings, WorkingCopy& workingCopy,
                           KeyboardAccess& keyboard, ProfileStore& store, Prompter& prompter,
                           const SettingsDirty& dirty) {
    ApplyOutcome outcome;
    SettingsImage copy;
    {
        std::lock_guard lock(settings.mutex());
        outcome.generation = dirty.generation();
        copy.replace(settings.content());
    }
    outcome.write = writeSettingsToKeyboard(copy, workingCopy, keyboard, prompter, false);
    store.noteKeyboardWrite(copy, outcome.write);
    outcome.written = outcome.write.ok();
    return outcome;
}

KeyboardReadResult refreshSettings(KeyboardProfiles& keyboard, ProfileStore& store) {
    keyboard.forgetActiveProfile();
    return store.refreshFromKeyboard();
}

bool reloadFromCache(SettingsImage& settings, const ProfileStore& store) {
    // The cache file is checked as an imported file is: it lives in the user's folder, where
    // anything may have changed it since it was written.
    ProfileFileReading reading = readCheckedProfileFile(store.cachePath());
    if (reading.result != 1 || !reading.content) {
        return false;
    }
    std::lock_guard lock(settings.mutex());
    settings.replace(std::move(*reading.content));
    return true;
}

ProfileSwitchOutcome switchProfile(const ProfileSwitch& request, SettingsImage& settings,
                                   WorkingCopy& workingCopy, KeyboardProfiles& keyboard,
                                   ProfileStore& store, Prompter& prompter,
                                   const SettingsDirty& dirty) {
    ProfileSwitchOutcome outcome;
    if (request.applyFirst) {
        outcome.applied =
            applySettings(settings, workingCopy, keyboard.access(), store, prompter, dirty);
        if (!outcome.applied.written) {
            outcome.result = kProfileSwitchApplyFailed;
            return outcome;
        }
    }
    if (request.reloadCache && keyboard.access().currentProfile() >= 0 &&
        !reloadFromCache(settings, store)) {
        // The dropped edits must not stay in the image as if they were the keyboard's: it is read
        // again, and when that fails too it is a stand-in that nothing writes.
        outcome.reread = store.refreshFromKeyboard();
    }
    keyboard.setCurrentProfile(request.profile);
    if (keyboard.access().activeProfile() != request.profile) {
        outcome.result = kProfileSwitchWriteFailed;
    }
    return outcome;
}

RestoreOutcome restoreFromFile(const std::filesystem::path& file, SettingsImage& settings,
                               WorkingCopy& workingCopy, KeyboardAccess& keyboard,
                               ProfileStore& store, Prompter& prompter,
                               KeyboardWriteResult& write) {
    ProfileFileReading reading = store.checkAndReadProfileFile(file);
    if (reading.result != 1 || !reading.content) {
        prompter.inform(text("MAIN_PROMPT_INPORT"));
        return RestoreOutcome::Refused;
    }
    // Key tables built on the built-in stand-in table would disable most keys: the image keeps
    // what the keyboard holds until its own default table has been read.
    keyboard.completeConnectReads();
    if (!keyboard.defaultKeyTableRead()) {
        prompter.inform(text("MAIN_DEFAULT_MATRIX_PROMPT"));
        return RestoreOutcome::Refused;
    }
    SettingsImage copy;
    {
        std::lock_guard lock(settings.mutex());
        settings.replace(std::move(*reading.content));
        copy.replace(settings.content());
    }
    write = writeSettingsToKeyboard(copy, workingCopy, keyboard, prompter, true);
    store.noteKeyboardWrite(copy, write);
    return write.ok() ? RestoreOutcome::Written : RestoreOutcome::NotWritten;
}

bool backupToFile(std::filesystem::path file, ProfileStore& store) {
    if (!file.has_extension()) {
        file.replace_extension(".fwc");
    }
    return store.exportTo(file);
}

}  // namespace quillmar
