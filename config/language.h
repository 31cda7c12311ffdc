// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Language texts. Every text a user reads is looked up by key in a language file of the program
// folder, "Lang%04X.ini" named by a language identifier: Lang040E.ini (Simplified Chinese,
// index 0) and Lang0409.ini (English, index 1). Sections: "TEXT" (captions, labels, prompts,
// messages, key names), "LIGHT" (lighting panel labels) and "MODE" (effect names "1" to "20").
// A missing key reads as "#Error"; a key with an empty value reads as the empty string.
//
// The language identifier is kept as the DWORD "dwLanguageId" of the per-user registry key and
// read again at every lookup. Texts are looked up through LanguageTexts, or through the free
// functions below, which use the process-wide instance.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "config/ini_file_cache.h"
#include "config/user_registry.h"

namespace quillmar {

inline constexpr std::uint32_t kLanguageChinese = 0x040E;
inline constexpr std::uint32_t kLanguageEnglish = 0x0409;
inline constexpr std::string_view kLanguageValueName = "dwLanguageId";
inline constexpr std::string_view kMissingText = "#Error";
inline constexpr std::string_view kTextSection = "TEXT";
inline constexpr std::string_view kLightSection = "LIGHT";
inline constexpr std::string_view kModeSection = "MODE";

// The language the window gets on a desktop whose language identifier is systemLanguage:
// Chinese (0x040E) for Chinese of any region, English (0x0409) for every other language and for
// an unknown one (0).
std::uint32_t languageIdOfSystemLanguage(std::uint16_t systemLanguage);

// Language table: index 0 -> 0x040E, 1 -> 0x0409, 2 and 3 -> 0; any other index counts as 0.
std::uint32_t languageIdOfIndex(int index);

// "Lang%04X.ini" with the identifier in upper-case hex.
std::string languageFileName(std::uint32_t languageId);

// 0 for 0x040E, 1 for 0x0409, 0 for any other identifier.
int languageIndexOfId(std::uint32_t languageId);

struct LanguageSetup {
    std::filesystem::path programFolder;
    UserRegistryKey userKey;  // not open: the value reads as missing and nothing is written
    // The system's default language identifier; read at every choice.
    std::function<std::uint16_t()> systemLanguage;
    // When set, languageId() returns it and the registry is neither read nor written (a
    // language chosen on the command line).
    std::optional<std::uint32_t> languageOverride;
};

class LanguageTexts {
public:
    explicit LanguageTexts(LanguageSetup setup);

    // The standard setup: programFolder(), the per-user registry key under $XDG_CONFIG_HOME and
    // the locale's language.
    static LanguageSetup defaultSetup();

    // 1. "dwLanguageId" of the registry key; missing or not a DWORD counts as 0.
    // 2. Not 0: returned unchanged.
    // 3. 0: languageIdOfSystemLanguage() of the system language, written to "dwLanguageId"
    //    and returned.
    std::uint32_t languageId() const;
    int languageIndex() const;

    std::filesystem::path languageFile(int index) const;

    std::string text(std::string_view key, int index) const;
    std::string text(std::string_view key) const { return text(key, languageIndex()); }
    std::string lightText(std::string_view key) const;
    std::string modeText(std::string_view key) const;

    const LanguageSetup& setup() const { return setup_; }

private:
    std::string lookup(std::string_view section, std::string_view key, int index) const;

    LanguageSetup setup_;
    // The language files are parsed once and again only when they change.
    std::shared_ptr<IniFileCache> files_ = std::make_shared<IniFileCache>();
};

// The process-wide language texts, made with LanguageTexts::defaultSetup() on first use unless
// one was installed before. Installing nullptr makes the next use build the default again (so a
// changed $QUILLMAR_DATA_DIR or $XDG_CONFIG_HOME is taken up). Safe to call from any thread.
std::shared_ptr<const LanguageTexts> languageTexts();
void installLanguageTexts(std::shared_ptr<const LanguageTexts> texts);

// Called by every lookup (of any LanguageTexts) that finds no text, just before it reads as
// "#Error". The program installs none; the test environment installs one that fails the test.
// nullptr removes it. Safe to call from any thread.
using MissingTextHook = void (*)(const std::filesystem::path& file, std::string_view section,
                                 std::string_view key);
void setMissingTextHook(MissingTextHook hook);

// Rebuilds the process-wide instance with the given override (nullopt: back to the stored
// choice).
void overrideLanguage(std::optional<std::uint32_t> languageId);

std::uint32_t languageId();
int languageIndex();
std::string text(std::string_view key, int index);
std::string text(std::string_view key);  // text(key, languageIndex())
std::string lightText(std::string_view key);
std::string modeText(std::string_view key);

}  // namespace quillmar
