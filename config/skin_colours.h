// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The colours of a skin, for everything the program draws without a skin picture: message boxes,
// file and colour dialogs, menus, editors and the keyboard focus ring. A skin names them in the
// "COLORS" section of its main skin file ("Window=#15171C"); a missing or unreadable value keeps
// the default, which matches the default skin's pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillmar {

// 0xRRGGBB.
using Rgb = std::uint32_t;

struct SkinColours {
    Rgb window = 0x15171C;          // dialog and menu background
    Rgb field = 0x0D0E11;           // text fields, lists
    Rgb alternateField = 0x1A1D23;  // every other row of a list, headers
    Rgb button = 0x2D313A;          // push buttons
    Rgb border = 0x3A3F4A;          // frames and separators
    Rgb text = 0xE8EBF0;            // text
    Rgb mutedText = 0x7C828D;       // disabled text
    Rgb accent = 0xFF8200;          // selection, hover and the keyboard focus ring
    Rgb accentText = 0xFFFFFF;      // text on the accent
    Rgb link = 0x8FB8FF;            // links

    bool operator==(const SkinColours&) const = default;
};

// "#RRGGBB" or "RRGGBB" (hex digits in either case, blanks around allowed); nullopt otherwise.
std::optional<Rgb> parseRgb(std::string_view value);

// "#RRGGBB" in upper case.
std::string rgbText(Rgb colour);

// The "COLORS" section of the skin file over the defaults.
SkinColours readSkinColours(const std::filesystem::path& skinFile);

inline constexpr std::string_view kSkinColoursSection = "COLORS";

}  // namespace quillmar
