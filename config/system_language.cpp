// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/system_language.h"

#include <array>
#include <cstdlib>

namespace quillmar {

namespace {

// Lookups compare names exactly and with case, so callers must normalise to "ll" or "ll_CC" first.
struct LocaleId {
    std::string_view name;  // "ll" or "ll_CC", lower-case language, upper-case country
    std::uint16_t id;
};

// Windows language identifiers of locales whose identifier is not the language's default.
constexpr std::array kRegionalIds{
    LocaleId{"en_US", 0x0409}, LocaleId{"en_GB", 0x0809}, LocaleId{"en_AU", 0x0C09},
    LocaleId{"en_CA", 0x1009}, LocaleId{"en_NZ", 0x1409}, LocaleId{"en_IE", 0x1809},
    LocaleId{"en_ZA", 0x1C09}, LocaleId{"en_JM", 0x2009}, LocaleId{"en_029", 0x2409},
    LocaleId{"en_BZ", 0x2809}, LocaleId{"en_TT", 0x2C09}, LocaleId{"en_ZW", 0x3009},
    LocaleId{"en_PH", 0x3409}, LocaleId{"en_HK", 0x3C09}, LocaleId{"en_IN", 0x4009},
    LocaleId{"en_MY", 0x4409}, LocaleId{"en_SG", 0x4809}, LocaleId{"zh_CN", 0x0804},
    LocaleId{"zh_TW", 0x0404}, LocaleId{"zh_HK", 0x0C04}, LocaleId{"zh_SG", 0x1004},
    LocaleId{"zh_MO", 0x1404}, LocaleId{"de_CH", 0x0807}, LocaleId{"de_AT", 0x0C07},
    LocaleId{"de_LU", 0x1007}, LocaleId{"fr_BE", 0x080C}, LocaleId{"fr_CA", 0x0C0C},
    LocaleId{"fr_CH", 0x100C}, LocaleId{"fr_LU", 0x140C}, LocaleId{"es_MX", 0x080A},
    LocaleId{"es_AR", 0x2C0A}, LocaleId{"es_CO", 0x240A}, LocaleId{"es_US", 0x540A},
    LocaleId{"it_CH", 0x0810}, LocaleId{"nl_BE", 0x0813}, LocaleId{"pt_BR", 0x0416},
    LocaleId{"pt_PT", 0x0816}, LocaleId{"sv_FI", 0x081D}, LocaleId{"ar_EG", 0x0C01},
    LocaleId{"nn_NO", 0x0814},
};

// Default identifier of each language (its main country).
constexpr std::array kLanguageIds{
    LocaleId{"ar", 0x0401}, LocaleId{"bg", 0x0402}, LocaleId{"ca", 0x0403}, LocaleId{"zh", 0x0804},
    LocaleId{"cs", 0x0405}, LocaleId{"da", 0x0406}, LocaleId{"de", 0x0407}, LocaleId{"el", 0x0408},
    LocaleId{"en", 0x0409}, LocaleId{"es", 0x0C0A}, LocaleId{"fi", 0x040B}, LocaleId{"fr", 0x040C},
    LocaleId{"he", 0x040D}, LocaleId{"hu", 0x040E}, LocaleId{"is", 0x040F}, LocaleId{"it", 0x0410},
    LocaleId{"ja", 0x0411}, LocaleId{"ko", 0x0412}, LocaleId{"nl", 0x0413}, LocaleId{"nb", 0x0414},
    LocaleId{"no", 0x0414}, LocaleId{"pl", 0x0415}, LocaleId{"pt", 0x0416}, LocaleId{"ro", 0x0418},
    LocaleId{"ru", 0x0419}, LocaleId{"hr", 0x041A}, LocaleId{"sk", 0x041B}, LocaleId{"sq", 0x041C},
    LocaleId{"sv", 0x041D}, LocaleId{"th", 0x041E}, LocaleId{"tr", 0x041F}, LocaleId{"ur", 0x0420},
    LocaleId{"id", 0x0421}, LocaleId{"uk", 0x0422}, LocaleId{"be", 0x0423}, LocaleId{"sl", 0x0424},
    LocaleId{"et", 0x0425}, LocaleId{"lv", 0x0426}, LocaleId{"lt", 0x0427}, LocaleId{"fa", 0x0429},
    LocaleId{"vi", 0x042A}, LocaleId{"hy", 0x042B}, LocaleId{"eu", 0x042D}, LocaleId{"mk", 0x042F},
    LocaleId{"af", 0x0436}, LocaleId{"ka", 0x0437}, LocaleId{"hi", 0x0439}, LocaleId{"ms", 0x043E},
    LocaleId{"kk", 0x043F}, LocaleId{"sw", 0x0441}, LocaleId{"bn", 0x0445}, LocaleId{"ta", 0x0449},
    LocaleId{"gl", 0x0456}, LocaleId{"nn", 0x0814}, LocaleId{"sr", 0x241A}, LocaleId{"fil", 0x0464},
};

// These work on ASCII only and do not depend on the current C locale.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Linear search where the first match wins; 0 means not found, and no table entry uses 0.
template <std::size_t N>
std::uint16_t find(const std::array<LocaleId, N>& table, std::string_view name) {
    for (const LocaleId& entry : table) {
        if (entry.name == name) {
            return entry.id;
        }
    }
    return 0;
}

}  // namespace

std::uint16_t languageIdOfLocale(std::string_view locale) {
    // Drop ".codeset" and "@modifier".
    locale = locale.substr(0, locale.find_first_of(".@"));
    // This test comes after stripping, so "C.UTF-8" also counts as US English.
    if (locale == "C" || locale == "POSIX") {
        return 0x0409;
    }
    // Both '_' and '-' separate language and country, so "pt-br" is accepted.
    const auto separator = locale.find_first_of("_-");
    std::string language;
    for (const char c : locale.substr(0, separator)) {
        language.push_back(lower(c));
    }
    // A name that starts with a separator, such as "_US", or an empty name gives 0.
    if (language.empty()) {
        return 0;
    }
    if (separator != std::string_view::npos) {
        std::string regional = language + "_";
        // Everything after the separator is upper-cased: "pt_br" becomes "pt_BR", giving 0x0416.
        // "sr_Latn" becomes "sr_LATN", which is not listed, so it falls back to the language.
        for (const char c : locale.substr(separator + 1)) {
            regional.push_back(upper(c));
        }
        if (const auto id = find(kRegionalIds, regional); id != 0) {
            return id;
        }
    }
    // A known language in an unknown country gets its default: "en_XX" gives 0x0409. An unknown
    // language gives 0.
    return find(kLanguageIds, language);
}

std::string messagesLocale() {
    // The usual POSIX order of precedence. An empty variable is skipped as if it were unset.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

std::uint16_t systemDefaultLanguageId() {
    const std::string locale = messagesLocale();
    // The string_view refers to the local string, which lives until the call returns. An unset
    // locale becomes "C" and so gives 0x0409.
    return languageIdOfLocale(locale.empty() ? std::string_view("C") : std::string_view(locale));
}

}  // namespace quillmar
