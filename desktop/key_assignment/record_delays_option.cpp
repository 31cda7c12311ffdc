// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/key_assignment/record_delays_option.h"

#include "config/app_profile_store.h"
#include "config/language.h"

namespace quillmar {

namespace {

// -1 is what getInt returns for an absent entry here, so any stored value can be told from a
// missing one; a stored -1 reads as missing too.
constexpr int kMissing = -1;
constexpr int kLanguageCount = 2;

}  // namespace

bool readRecordDelaysOption(const AppProfileStore& store, const LanguageTexts& texts) {
    const int value = store.getInt(AppProfileStore::kProfilesSection, kRecordDelaysEntry, kMissing);
    if (value != kMissing) {
        return value == 1;
    }
    // While the current entry is absent, each language's old entry name is tried in index order;
    // the first one present decides, so index 0 wins when both exist.
    for (int index = 0; index < kLanguageCount; ++index) {
        const int old = store.getInt(AppProfileStore::kProfilesSection,
                                     texts.text(kRecordDelaysEntryKey, index), kMissing);
        if (old != kMissing) {
            return old == 1;
        }
    }
    return false;
}

bool readRecordDelaysOption(const AppProfileStore& store) {
    return readRecordDelaysOption(store, *languageTexts());
}

// Only the current entry name is written, and since it is looked up first, any old per-language
// entry left in the store is no longer read.
bool writeRecordDelaysOption(const AppProfileStore& store, bool recordDelays) {
    return store.writeInt(AppProfileStore::kProfilesSection, kRecordDelaysEntry,
                          recordDelays ? 1 : 0);
}

}  // namespace quillmar
