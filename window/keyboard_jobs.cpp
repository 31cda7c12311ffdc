/*
 * Keyboard-worker jobs for apply, refresh, profile switch, restore from a file and backup. The
 * jobs that write the keyboard take the settings mutex only to save the cache and copy the image.
 * The copy is then written outside the lock, so others waiting on the mutex are not held up for
 * the length of the device write.
 */
#include "window/keyboard_jobs.h"

#include "shell/language.h"

namespace quillmar {

ApplyOutcome applySettings(SettingsImage& settings, WorkingCopy& workingCopy,
                           KeyboardAccess& keyboard, ProfileStore& store, Prompter& prompter,
                           const SettingsDirty& dirty) {
    ApplyOutcome outcome;
    SettingsImage copy;
    bool saved = false;
    {
        std::lock_guard lock(settings.mutex());
        // The generation is read under the same lock as the copy, so it belongs to exactly the
        // state that gets written.
        outcome.generation = dirty.generation();
        // Only a result of 1 counts as saved. The keyboard write is still tried when the save
        // fails, but written is then false.
        saved = store.saveToCache() == 1;
        copy.replace(settings.content());
    }
    const bool written = writeToKeyboard(copy, workingCopy, keyboard, prompter, false);
    outcome.written = saved && written;
    return outcome;
}

int refreshSettings(KeyboardProfiles& keyboard, ProfileStore& store) {
    // The active profile is forgotten before the refresh, and the store's result is returned
    // unchanged.
    keyboard.forgetActiveProfile();
    return store.refreshFromKeyboard();
}

bool reloadFromCache(SettingsImage& settings, const ProfileStore& store) {
    std::optional<ImageContent> loaded = readProfileFile(store.cachePath());
    // When the cache file can't be read, the image is left as it was.
    if (!loaded) {
        return false;
    }
    std::lock_guard lock(settings.mutex());
    settings.replace(std::move(*loaded));
    return true;
}

int switchProfile(const ProfileSwitch& request, SettingsImage& settings, WorkingCopy& workingCopy,
                  KeyboardProfiles& keyboard, ProfileStore& store, Prompter& prompter,
                  const SettingsDirty& dirty, ApplyOutcome& applied) {
    if (request.applyFirst) {
        applied = applySettings(settings, workingCopy, keyboard.access(), store, prompter, dirty);
        // A failed apply stops the switch before the current profile changes, and applied keeps
        // the failed outcome for the caller.
        if (!applied.written) {
            return kProfileSwitchApplyFailed;
        }
    }
    // The cache is reloaded only while the keyboard reports a current profile (0 or above), and
    // the reload's result is ignored.
    if (request.reloadCache && keyboard.access().currentProfile() >= 0) {
        reloadFromCache(settings, store);
    }
    keyboard.setCurrentProfile(request.profile);
    return kProfileSwitched;
}

RestoreOutcome restoreFromFile(const std::filesystem::path& file, SettingsImage& settings,
                               WorkingCopy& workingCopy, KeyboardAccess& keyboard,
                               ProfileStore& store, Prompter& prompter) {
    ProfileFileReading reading = store.checkAndReadProfileFile(file);
    // Any result other than 1, or a reading without content, is refused with a prompt, and the
    // image is left untouched.
    if (reading.result != 1 || !reading.content) {
        prompter.inform(text("MAIN_PROMPT_INPORT"));
        return RestoreOutcome::Refused;
    }
    // Key tables built on the built-in stand-in table would disable most keys: the image keeps
    // what the keyboard holds until its own default table has been read.
    if (!keyboard.defaultKeyTableRead()) {
        prompter.inform(text("MAIN_DEFAULT_MATRIX_PROMPT"));
        return RestoreOutcome::Refused;
    }
    SettingsImage copy;
    {
        std::lock_guard lock(settings.mutex());
        settings.replace(std::move(*reading.content));
        // Unlike applySettings, the result of the cache save is not checked here.
        store.saveToCache();
        copy.replace(settings.content());
    }
    return writeToKeyboard(copy, workingCopy, keyboard, prompter, true)
               ? RestoreOutcome::Written
               : RestoreOutcome::NotWritten;
}

// The path is taken by value so an extension can be added: "backup" becomes "backup.fwc", while a
// path that already has an extension is kept as given.
bool backupToFile(std::filesystem::path file, ProfileStore& store) {
    if (!file.has_extension()) {
        file.replace_extension(".fwc");
    }
    return store.exportTo(file);
}

}  // namespace quillmar
