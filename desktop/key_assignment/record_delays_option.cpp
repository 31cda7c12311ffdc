// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/key_assignment/record_delays_option.h"

#include "config/app_profile_store.h"
#include "config/language.h"

namespace quillmar {

bool readRecordDelaysOption(const AppProfileStore& store, const LanguageTexts& texts) {
    return store.getInt(AppProfileStore::kProfilesSection, texts.text(kRecordDelaysEntryKey), 0) ==
           1;
}

bool readRecordDelaysOption(const AppProfileStore& store) {
    return readRecordDelaysOption(store, *languageTexts());
}

bool writeRecordDelaysOption(const AppProfileStore& store, bool recordDelays,
                             const LanguageTexts& texts) {
    return store.writeInt(AppProfileStore::kProfilesSection, texts.text(kRecordDelaysEntryKey),
                          recordDelays ? 1 : 0);
}

bool writeRecordDelaysOption(const AppProfileStore& store, bool recordDelays) {
    return writeRecordDelaysOption(store, recordDelays, *languageTexts());
}

}  // namespace quillmar
