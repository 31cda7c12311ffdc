// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/main_window/language_choice.h"

#include "config/language.h"

namespace quillmar {

int chooseLanguage(std::uint32_t languageId) {
    if (languageId != kLanguageEnglish && languageId != kLanguageChinese) {
        return -1;
    }
    const LanguageSetup& setup = languageTexts()->setup();
    setup.userKey.writeDword(kLanguageValueName, languageId);
    // A language given on the command line (or an unwritable key) would hide the stored choice:
    // the choice made now holds for the rest of the run.
    if (setup.languageOverride || languageTexts()->languageId() != languageId) {
        overrideLanguage(languageId);
    }
    return languageIndexOfId(languageId);
}

}  // namespace quillmar
