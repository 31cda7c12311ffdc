// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/language.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "config/ini_file.h"
#include "config/program_folder.h"
#include "config/system_language.h"

namespace quillmar {

namespace {

// The mutex and the instance are function-local statics, made on first use, so their construction
// does not depend on the initialisation order of other files.
std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}

// Callers get copies of this shared_ptr, so replacing it does not destroy an instance another
// thread is still using.
std::shared_ptr<const LanguageTexts>& instance() {
    static std::shared_ptr<const LanguageTexts> texts;
    return texts;
}

// Atomic, so the hook can be set and read without the instance mutex.
std::atomic<MissingTextHook> missingTextHook{nullptr};

}  // namespace

std::uint32_t languageIdOfSystemLanguage(std::uint16_t systemLanguage) {
    // The primary language is the low ten bits of an identifier; 0x04 is Chinese in every
    // region (0x0804, 0x0404, 0x0C04, ...). A desktop in any other language reads English
    // better than Chinese.
    constexpr std::uint16_t kPrimaryLanguageMask = 0x03FF;
    constexpr std::uint16_t kPrimaryChinese = 0x04;
    // For example, 0x0804 & 0x03FF is 0x004, which gives Chinese, while 0x0409 & 0x03FF is 0x009,
    // which gives English.
    return (systemLanguage & kPrimaryLanguageMask) == kPrimaryChinese ? kLanguageChinese
                                                                      : kLanguageEnglish;
}

std::uint32_t languageIdOfIndex(int index) {
    switch (index) {
        case 1:
            return kLanguageEnglish;
        case 2:
        case 3:
            return 0;
        default:
            return kLanguageChinese;  // index 0, and any index outside the table
    }
}

std::string languageFileName(std::uint32_t languageId) {
    char name[32];
    // %04X pads to four upper-case hex digits: 0x409 gives "Lang0409.ini" and 0 gives
    // "Lang0000.ini".
    std::snprintf(name, sizeof name, "Lang%04X.ini", static_cast<unsigned>(languageId));
    return name;
}

int languageIndexOfId(std::uint32_t languageId) {
    return languageId == kLanguageEnglish ? 1 : 0;
}

LanguageTexts::LanguageTexts(LanguageSetup setup) : setup_(std::move(setup)) {
    // A setup without a system-language function gets systemDefaultLanguageId, so languageId() can
    // always call it.
    if (!setup_.systemLanguage) {
        setup_.systemLanguage = systemDefaultLanguageId;
    }
}

LanguageSetup LanguageTexts::defaultSetup() {
    return LanguageSetup{programFolder(), UserRegistryKey::openDefault(), systemDefaultLanguageId,
                         std::nullopt};
}

std::uint32_t LanguageTexts::languageId() const {
    // The override skips the registry, so a language chosen on the command line is never stored.
    if (setup_.languageOverride) {
        return *setup_.languageOverride;
    }
    // A missing value or one of another type counts as 0; the choice below writes over it.
    const std::uint32_t stored = setup_.userKey.readDword(kLanguageValueName).value_or(0);
    if (stored != 0) {
        return stored;
    }
    // Although const, this writes the choice to the registry, so later calls read it as stored
    // instead of choosing again.
    const std::uint32_t id = languageIdOfSystemLanguage(setup_.systemLanguage());
    setup_.userKey.writeDword(kLanguageValueName, id);  // does nothing when the key is not open
    return id;
}

int LanguageTexts::languageIndex() const {
    return languageIndexOfId(languageId());
}

// Index to identifier to file name in the program folder. For example, index 2 maps to identifier
// 0 and so to "Lang0000.ini".
std::filesystem::path LanguageTexts::languageFile(int index) const {
    return setup_.programFolder / languageFileName(languageIdOfIndex(index));
}

std::string LanguageTexts::lookup(std::string_view section, std::string_view key, int index) const {
    const std::filesystem::path file = languageFile(index);
    // files_ parses each language file once and again only when its stamp changes.
    if (std::optional<std::string> found = files_->find(file, section, key)) {
        return std::move(*found);
    }
    // The hook is loaded once into a local, so a concurrent setMissingTextHook cannot change it
    // between the check and the call.
    if (const MissingTextHook hook = missingTextHook.load(); hook != nullptr) {
        hook(file, section, key);
    }
    return std::string(kMissingText);
}

std::string LanguageTexts::text(std::string_view key, int index) const {
    return lookup(kTextSection, key, index);
}

std::string LanguageTexts::lightText(std::string_view key) const {
    return lookup(kLightSection, key, languageIndex());
}

std::string LanguageTexts::modeText(std::string_view key) const {
    return lookup(kModeSection, key, languageIndex());
}

std::shared_ptr<const LanguageTexts> languageTexts() {
    std::lock_guard lock(instanceMutex());
    auto& texts = instance();
    // Built lazily under the mutex. The shared_ptr returned stays usable after another thread
    // installs a replacement.
    if (!texts) {
        texts = std::make_shared<const LanguageTexts>(LanguageTexts::defaultSetup());
    }
    return texts;
}

void installLanguageTexts(std::shared_ptr<const LanguageTexts> texts) {
    std::lock_guard lock(instanceMutex());
    instance() = std::move(texts);
}

void setMissingTextHook(MissingTextHook hook) {
    missingTextHook.store(hook);
}

void overrideLanguage(std::optional<std::uint32_t> languageId) {
    // Copies the current setup, building the default instance first if none exists. The new
    // instance starts with a fresh file cache, while holders of the old one keep using it.
    LanguageSetup setup = languageTexts()->setup();
    setup.languageOverride = languageId;
    installLanguageTexts(std::make_shared<const LanguageTexts>(std::move(setup)));
}

std::uint32_t languageId() {
    return languageTexts()->languageId();
}

int languageIndex() {
    return languageTexts()->languageIndex();
}

// Each free function fetches the current instance on every call, so an installed or overridden
// instance takes effect at once.
std::string text(std::string_view key, int index) {
    return languageTexts()->text(key, index);
}

std::string text(std::string_view key) {
    return languageTexts()->text(key);
}

std::string lightText(std::string_view key) {
    return languageTexts()->lightText(key);
}

std::string modeText(std::string_view key) {
    return languageTexts()->modeText(key);
}

}  // namespace quillmar
