// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/system_language.h"

#include <gtest/gtest.h>

#include "tests/config/temp_folder.h"

namespace quillmar {
namespace {

using testing::ScopedEnvironment;

// One locale string and the identifier languageIdOfLocale must return for it; 0 means no
// identifier.
struct LocaleCase {
    std::string locale;
    std::uint16_t id;
};

class LocaleLanguage : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleLanguage, MapsToTheWindowsLanguageIdentifier) {
    EXPECT_EQ(languageIdOfLocale(GetParam().locale), GetParam().id) << GetParam().locale;
}

// The cases show the rules. Text after '.' or '@' is dropped. "EN-gb" matches en_GB, so case and a
// '-' separator do not matter. A known language with an unlisted region or none (en_DK, en, zh)
// gets that language's base identifier. "C", "C.UTF-8" and "POSIX" count as 0x0409. An unknown
// language, an empty string or an empty language part ("_US") give 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleLanguage,
    ::testing::Values(
        LocaleCase{"en_US.UTF-8", 0x0409}, LocaleCase{"en_GB.UTF-8", 0x0809},
        LocaleCase{"en_AU", 0x0C09}, LocaleCase{"en_CA.utf8", 0x1009}, LocaleCase{"en_NZ", 0x1409},
        LocaleCase{"en_IE@euro", 0x1809}, LocaleCase{"en_ZA", 0x1C09}, LocaleCase{"en_JM", 0x2009},
        LocaleCase{"en_BZ", 0x2809}, LocaleCase{"en_TT", 0x2C09}, LocaleCase{"en_IN", 0x4009},
        LocaleCase{"en", 0x0409}, LocaleCase{"en_DK.UTF-8", 0x0409},
        LocaleCase{"zh_CN.UTF-8", 0x0804}, LocaleCase{"zh_TW.Big5", 0x0404},
        LocaleCase{"zh_SG", 0x1004}, LocaleCase{"zh", 0x0804}, LocaleCase{"de_DE.UTF-8", 0x0407},
        LocaleCase{"de_AT", 0x0C07}, LocaleCase{"hu_HU", 0x040E}, LocaleCase{"fr_CA", 0x0C0C},
        LocaleCase{"ja_JP.eucJP", 0x0411}, LocaleCase{"C", 0x0409}, LocaleCase{"C.UTF-8", 0x0409},
        LocaleCase{"POSIX", 0x0409}, LocaleCase{"xx_YY", 0}, LocaleCase{"", 0},
        LocaleCase{"_US", 0}, LocaleCase{"EN-gb", 0x0809}));

// LC_ALL wins over LC_MESSAGES, which wins over LANG. The guards are destroyed in reverse order,
// so each restores the value it found.
TEST(MessagesLocale, LcAllThenLcMessagesThenLang) {
    ScopedEnvironment all("LC_ALL", "de_DE.UTF-8");
    ScopedEnvironment messages("LC_MESSAGES", "zh_CN.UTF-8");
    ScopedEnvironment lang("LANG", "en_GB.UTF-8");
    EXPECT_EQ(systemDefaultLanguageId(), 0x0407);
    {
        // An empty LC_ALL counts as unset, so LC_MESSAGES decides. When this block closes, the
        // guard puts "de_DE.UTF-8" back.
        ScopedEnvironment noAll("LC_ALL", "");
        EXPECT_EQ(messagesLocale(), "zh_CN.UTF-8");
        EXPECT_EQ(systemDefaultLanguageId(), 0x0804);
        // Passing nullptr removes the variable, so LANG (en_GB) now decides, giving 0x0809.
        ScopedEnvironment noMessages("LC_MESSAGES", nullptr);
        EXPECT_EQ(systemDefaultLanguageId(), 0x0809);
        ScopedEnvironment noLang("LANG", nullptr);
        EXPECT_EQ(messagesLocale(), "");
        // With every variable unset or empty, the locale is "". The default is then 0x0409, not
        // the 0 that languageIdOfLocale("") gives.
        EXPECT_EQ(systemDefaultLanguageId(), 0x0409);
    }
}

}  // namespace
}  // namespace quillmar
