// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lighting/user_mode_file.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "config/file_io.h"
#include "config/ini_document.h"
#include "config/ini_file.h"
#include "config/text_encoding.h"

namespace quillmar {
namespace {

constexpr std::string_view kPresentSection = "PRESENTMODE";
constexpr std::string_view kPresentKey = "mode";
constexpr std::string_view kNameSection = "MODENAME";
constexpr std::string_view kToolKey = "tool";
constexpr std::string_view kBaseColourKey = "jcolor";
constexpr std::string_view kBrushColourKey = "color";
constexpr std::string_view kDefaultName = "0";

// Only space and tab count as blanks, so a value starting with CR or another character has no
// number.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Reads one decimal number at `at` (blanks and a sign first), saturating; false when there are
// no digits.
bool readNumber(std::string_view text, std::size_t& at, long long& value) {
    while (at < text.size() && isBlank(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const std::size_t digitsFrom = at;
    long long magnitude = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        // Capping at LLONG_MAX / 20 before the next digit keeps magnitude * 10 + 9 and its
        // negation inside long long for any number of digits; the cap then reaches the caller's
        // clamp to 0..255 or the int range.
        magnitude = std::min<long long>(magnitude * 10 + (text[at] - '0'), LLONG_MAX / 20);
        ++at;
    }
    // A lone sign or blanks without digits fail, though `at` has already moved past them.
    if (at == digitsFrom) {
        return false;
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

// "n,n,n[,n...]": exactly `count` numbers separated by commas (blanks around them allowed).
std::optional<std::vector<long long>> readNumberList(std::string_view text, std::size_t count) {
    std::vector<long long> numbers;
    std::size_t at = 0;
    // Reading stops after `count` numbers and the text after them is not checked: "1,2,3,4" with
    // count 3 gives 1, 2, 3, while "1,2" fails.
    while (numbers.size() < count) {
        if (!numbers.empty()) {
            while (at < text.size() && isBlank(text[at])) {
                ++at;
            }
            // Blanks before a comma are skipped here and blanks after it by readNumber.
            if (at >= text.size() || text[at] != ',') {
                return std::nullopt;
            }
            ++at;
        }
        long long value = 0;
        if (!readNumber(text, at, value)) {
            return std::nullopt;
        }
        numbers.push_back(value);
    }
    return numbers;
}

std::uint8_t component(long long value) {
    // Example: -5 reads as 0 and 300 as 255.
    return static_cast<std::uint8_t>(std::clamp<long long>(value, 0, 255));
}

std::string valueOr(const std::optional<IniDocument>& document, std::string_view section,
                    std::string_view key, std::string_view fallback) {
    // An unreadable file (no document) and a missing section or key both give the fallback text.
    if (document) {
        if (auto value = document->value(section, key)) {
            return std::move(*value);
        }
    }
    return std::string(fallback);
}

std::array<std::string, kUserModeCount> modeNamesOf(const std::optional<IniDocument>& document) {
    std::array<std::string, kUserModeCount> names;
    // Names are keyed by the mode numbers "0" to "9".
    for (int mode = 0; mode < kUserModeCount; ++mode) {
        names[static_cast<std::size_t>(mode)] =
            valueOr(document, kNameSection, std::to_string(mode), kDefaultName);
    }
    return names;
}

}  // namespace

std::filesystem::path userModeFilePath(const std::filesystem::path& prefix, int profile) {
    std::filesystem::path path = prefix;
    // `+=` appends to the last path component without a separator, so prefix "dir/Prefix_" and
    // profile 3 give "dir/Prefix_3.userd".
    path += std::to_string(profile) + ".userd";
    return path;
}

std::string modeSectionName(int mode) {
    return "Mode" + std::to_string(mode);
}

std::string colourText(const RgbColour& colour) {
    return std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
           std::to_string(colour.blue);
}

std::string keyColourText(const RgbColour& colour, bool linked) {
    // Written as 1 or 0; parseKeyColour reads any non-zero fourth number as linked.
    return colourText(colour) + (linked ? ",1" : ",0");
}

std::optional<RgbColour> parseColour(std::string_view text) {
    const auto numbers = readNumberList(text, 3);
    if (!numbers) {
        return std::nullopt;
    }
    return RgbColour{component((*numbers)[0]), component((*numbers)[1]), component((*numbers)[2])};
}

std::optional<KeyColourEntry> parseKeyColour(std::string_view text) {
    const auto numbers = readNumberList(text, 4);
    if (!numbers) {
        return std::nullopt;
    }
    return KeyColourEntry{
        RgbColour{component((*numbers)[0]), component((*numbers)[1]), component((*numbers)[2])},
        (*numbers)[3] != 0};
}

// Only the leading number is read: "3abc" gives 3 and "abc" gives 0.
int parseLeadingInt(std::string_view text) {
    std::size_t at = 0;
    long long value = 0;
    if (!readNumber(text, at, value)) {
        return 0;
    }
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::string modeNameText(std::string_view name) {
    std::string text;
    for (const char c : name) {
        // Dropping CR and LF keeps the name on one INI line; every other character is kept.
        if (c != '\r' && c != '\n') {
            text += c;
        }
    }
    return text;
}

std::array<std::string, kUserModeCount> UserModeFile::modeNames() const {
    // Reads the file anew on each call.
    return modeNamesOf(readIniDocument(path_));
}

UserModeContent UserModeFile::loadPresentMode() const {
    const auto document = readIniDocument(path_);
    UserModeContent content;
    content.names = modeNamesOf(document);
    // The mode is used as read: 42 gives the section "Mode42", whose absent keys all take their
    // defaults.
    content.presentMode = parseLeadingInt(valueOr(document, kPresentSection, kPresentKey, "0"));
    const std::string section = modeSectionName(content.presentMode);
    const int tool = parseLeadingInt(valueOr(document, section, kToolKey, "0"));
    // Any tool other than kBaseBrush, such as 7, becomes kColourBrush.
    content.settings.tool = tool == kBaseBrush ? kBaseBrush : kColourBrush;
    content.settings.baseColour =
        parseColour(valueOr(document, section, kBaseColourKey, "0,0,0")).value_or(RgbColour{});
    content.settings.brushColour =
        parseColour(valueOr(document, section, kBrushColourKey, "0,0,0")).value_or(RgbColour{});
    // Each button's position is the key name, so buttons sharing a position read the same entry.
    const auto& buttons = keyColourButtons();
    for (std::size_t i = 0; i < content.keys.size(); ++i) {
        const std::string key = std::to_string(buttons[i].position);
        content.keys[i] =
            parseKeyColour(valueOr(document, section, key, "255,0,0,1")).value_or(KeyColourEntry{});
    }
    return content;
}

bool UserModeFile::write(std::span<const IniEdit> edits) const {
    return writeIniEdits(path_, edits);
}

bool UserModeFile::setPresentMode(int mode) const {
    const IniEdit edit{std::string(kPresentSection), std::string(kPresentKey),
                       std::to_string(mode)};
    // A one-element span, so the write changes just this key.
    return write(std::span(&edit, 1));
}

bool UserModeFile::setModeName(int mode, std::string_view name) const {
    const IniEdit edit{std::string(kNameSection), std::to_string(mode), modeNameText(name)};
    return write(std::span(&edit, 1));
}

std::vector<IniEdit> UserModeFile::modeSettingsEdits(int mode, const UserModeSettings& settings) {
    const std::string section = modeSectionName(mode);
    // The three values go into one edit list, so they are written together in one write.
    return {{section, std::string(kToolKey), std::to_string(settings.tool)},
            {section, std::string(kBaseColourKey), colourText(settings.baseColour)},
            {section, std::string(kBrushColourKey), colourText(settings.brushColour)}};
}

IniEdit UserModeFile::keyColourEdit(int mode, int position, const RgbColour& colour, bool linked) {
    return {modeSectionName(mode), std::to_string(position), keyColourText(colour, linked)};
}

bool UserModeFile::saveModeSettings(int mode, const UserModeSettings& settings) const {
    return write(modeSettingsEdits(mode, settings));
}

bool UserModeFile::saveKeyColour(int mode, int position, const RgbColour& colour,
                                 bool linked) const {
    const IniEdit edit = keyColourEdit(mode, position, colour, linked);
    return write(std::span(&edit, 1));
}

bool UserModeFile::resetFrom(const std::filesystem::path& templateFile) const {
    // The template's bytes are copied as they are, without reading them as INI.
    const auto bytes = readWholeFile(templateFile);
    if (!bytes) {
        return false;  // an unreadable template leaves the user's modes alone
    }
    return writeFileAtomically(path_, *bytes);
}

}  // namespace quillmar
