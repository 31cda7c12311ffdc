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
    // 3. 0: the system language, with the English variants 0x0809, 0x0C09, 0x1009, 0x1409,
    //    0x1809, 0x1C09, 0x2009, 0x2409, 0x2809, 0x2C09 taken as 0x0409; anything but 0x040E and
    //    0x0409 becomes 0x040E. The result is written to "dwLanguageId" and returned.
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
