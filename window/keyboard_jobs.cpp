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
        outcome.generation = dirty.generation();
        saved = store.saveToCache() == 1;
        copy.replace(settings.content());
    }
    const bool written = writeToKeyboard(copy, workingCopy, keyboard, prompter, false);
    outcome.written = saved && written;
    return outcome;
}

int refreshSettings(KeyboardProfiles& keyboard, ProfileStore& store) {
    keyboard.forgetActiveProfile();
    return store.refreshFromKeyboard();
}

bool reloadFromCache(SettingsImage& settings, const ProfileStore& store) {
    std::optional<ImageContent> loaded = readProfileFile(store.cachePath());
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
        if (!applied.written) {
            return kProfileSwitchApplyFailed;
        }
    }
    if (request.reloadCache && keyboard.access().currentProfile() >= 0) {
        reloadFromCache(settings, store);
    }
    keyboard.setCurrentProfile(request.profile);
    return kProfileSwitched;
}

bool restoreFromFile(const std::filesystem::path& file, SettingsImage& settings,
                     WorkingCopy& workingCopy, KeyboardAccess& keyboard, ProfileStore& store,
                     Prompter& prompter) {
    std::optional<ImageContent> loaded;
    if (store.validateProfileFile(file) == 1) {
        loaded = readProfileFile(file);
    }
    if (!loaded) {
        prompter.inform(text("MAIN_PROMPT_INPORT"));
        return false;
    }
    SettingsImage copy;
    {
        std::lock_guard lock(settings.mutex());
        settings.replace(std::move(*loaded));
        store.saveToCache();
        copy.replace(settings.content());
    }
    return writeToKeyboard(copy, workingCopy, keyboard, prompter, true);
}

bool backupToFile(std::filesystem::path file, ProfileStore& store) {
    if (!file.has_extension()) {
        file.replace_extension(".fwc");
    }
    return store.exportTo(file);
}

}  // namespace quillmar
