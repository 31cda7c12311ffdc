// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Skin rectangles: where a control of a dialog sits, read from the dialog's skin file. A value is
// "x,y,w,h" in pixels of the client area; for an image button x and y also pick its cut of the
// state sheets.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace quillmar {

struct SkinRect {
    int x = 1;
    int y = 1;
    int w = 1;
    int h = 1;
    bool operator==(const SkinRect&) const = default;
};

inline constexpr std::string_view kButtonInfoSection = "BUTTONINFO";
inline constexpr std::string_view kButtonInfo2Section = "BUTTONINFO2";
inline constexpr std::string_view kScreenSection = "SCREEN";
// What a missing key reads as: a 1x1 control at (1,1).
inline constexpr std::string_view kDefaultSkinRect = "1,1,1,1,x";

// Reads four decimal integers separated by commas, as "%d,%d,%d,%d" does: blanks may precede a
// number, a comma must follow it directly, and anything after the fourth number is ignored.
// Numbers that can't be read are 0. Numbers beyond the int range are clamped to it.
SkinRect parseSkinRect(std::string_view value);

// The rectangle of `key` in `section` of the skin file `ini`, with kDefaultSkinRect for a
// missing file, section or key.
SkinRect readSkinRect(const std::filesystem::path& ini, std::string_view section,
                      std::string_view key);

// The text of `key` in `section` of the skin file `ini`, or defaultValue when the file, the
// section or the key is missing.
std::string readSkinText(const std::filesystem::path& ini, std::string_view section,
                         std::string_view key, std::string_view defaultValue = {});

// Skin files are read and parsed once per run (again only when a file changes on disk): a window
// places a hundred controls from one file. How many reads that took so far.
std::size_t skinFileReads();

}  // namespace quillmar
