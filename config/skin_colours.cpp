// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/skin_colours.h"

#include <cstdio>
#include <string>
#include <utility>

#include "config/ini_file.h"

namespace quillmar {
namespace {

// Gives -1 for anything that is not a hex digit; the caller treats a negative result as rejection.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Only spaces and tabs are removed, so a trailing carriage return stays and makes the value fail
// the length check.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::optional<Rgb> parseRgb(std::string_view value) {
    value = trimmed(value);
    // At most one leading '#' is dropped.
    if (!value.empty() && value.front() == '#') {
        value.remove_prefix(1);
    }
    // Exactly six digits are needed, so the short form "#FFF" is rejected.
    if (value.size() != 6) {
        return std::nullopt;
    }
    Rgb colour = 0;
    for (char c : value) {
        const int digit = hexDigit(c);
        if (digit < 0) {
            return std::nullopt;
        }
        // Each digit shifts in four more bits: "15171C" builds 0x1, 0x15, 0x151 and so on up to
        // 0x15171C, which fits in 24 bits.
        colour = (colour << 4U) | static_cast<Rgb>(digit);
    }
    return colour;
}

std::string rgbText(Rgb colour) {
    char text[8];
    // The mask keeps the output at seven characters, so it fits the eight-byte buffer with its
    // terminator.
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(colour & 0xFFFFFFU));
    return text;
}

SkinColours readSkinColours(const std::filesystem::path& skinFile) {
    SkinColours colours;
    // Each key is paired with the field it fills, so every colour is read the same way.
    const std::pair<std::string_view, Rgb*> keys[] = {
        {"Window", &colours.window},
        {"Field", &colours.field},
        {"AlternateField", &colours.alternateField},
        {"Button", &colours.button},
        {"Border", &colours.border},
        {"Text", &colours.text},
        {"MutedText", &colours.mutedText},
        {"Accent", &colours.accent},
        {"AccentText", &colours.accentText},
        {"Link", &colours.link},
    };
    const std::optional<IniDocument> document = readIniDocument(skinFile);
    // An unreadable file leaves every colour at its default.
    if (!document) {
        return colours;
    }
    for (const auto& [key, target] : keys) {
        // A missing or malformed value keeps only that field's default; the other keys are still
        // read.
        if (const auto value = document->value(kSkinColoursSection, key)) {
            if (const auto rgb = parseRgb(*value)) {
                *target = *rgb;
            }
        }
    }
    return colours;
}

}  // namespace quillmar
