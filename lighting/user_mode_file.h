// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The user lighting modes of one profile: an INI file "UserDengColor_<profile>.userd" in the
// per-user folder (the template "Skins/UserDengColor_3.userd" of the program folder has the same
// format).
//
//   [PRESENTMODE] mode=<the loaded mode>                       default 0
//   [MODENAME]    0..9=<name of mode i>                         default "0"
//   [Mode<n>]     <key position>=red,green,blue,linked          default 255,0,0,1
//                 tool=0|1                                       default 0
//                 jcolor=red,green,blue (base colour)            default 0,0,0
//                 color=red,green,blue  (brush colour)           default 0,0,0
//
// Values from the file are taken with care: a colour component outside 0..255 is clamped, a
// linked flag other than 0 counts as 1, a tool other than 0 or 1 counts as the colour brush, and
// a value that is not a list of numbers reads as the default. What is clamped is only what the
// program shows and sends; the file keeps its text until that key is written anew.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lighting/ini_edits.h"
#include "lighting/key_colour_keys.h"
#include "lighting/lighting_record.h"

namespace quillmar {

inline constexpr int kUserModeCount = 10;
inline constexpr int kColourBrush = 0;  // paints the brush colour, unlinked
inline constexpr int kBaseBrush = 1;    // paints the base colour, linked

struct UserModeSettings {
    int tool = kColourBrush;
    RgbColour baseColour;
    RgbColour brushColour;

    bool operator==(const UserModeSettings&) const = default;
};

struct KeyColourEntry {
    RgbColour colour{255, 0, 0};
    bool linked = true;

    bool operator==(const KeyColourEntry&) const = default;
};

// The present mode as the file holds it, with the ten names; key colours for every key button
// (index = index in keyColourButtons()): the 105 keys, Fn, and the G keys, which all read the
// entry of their shared position 125.
struct UserModeContent {
    std::array<std::string, kUserModeCount> names{};
    int presentMode = 0;
    UserModeSettings settings;
    std::array<KeyColourEntry, kKeyColourButtonCount> keys{};
};

// "<prefix><profile>.userd", the prefix ending in "UserDengColor_".
std::filesystem::path userModeFilePath(const std::filesystem::path& prefix, int profile);

// Value texts as the file stores them.
std::string keyColourText(const RgbColour& colour, bool linked);  // "r,g,b,l"
std::string colourText(const RgbColour& colour);                  // "r,g,b"
std::optional<KeyColourEntry> parseKeyColour(std::string_view text);
std::optional<RgbColour> parseColour(std::string_view text);
// The leading decimal number of a text (blanks and a sign allowed), saturated to the int range;
// 0 when there is none.
int parseLeadingInt(std::string_view text);

// A name as the file stores it: CR and LF removed.
std::string modeNameText(std::string_view name);

class UserModeFile {
public:
    explicit UserModeFile(std::filesystem::path path) : path_(std::move(path)) {}

    const std::filesystem::path& path() const { return path_; }

    // Missing file, section or key: the defaults above.
    std::array<std::string, kUserModeCount> modeNames() const;
    // The names, the present mode and its section, from one reading of the file.
    UserModeContent loadPresentMode() const;

    // Each is one atomic write of the file; false when it failed (the file is then as it was).
    bool setPresentMode(int mode) const;
    bool setModeName(int mode, std::string_view name) const;
    bool saveModeSettings(int mode, const UserModeSettings& settings) const;
    bool saveKeyColour(int mode, int position, const RgbColour& colour, bool linked) const;
    bool write(std::span<const IniEdit> edits) const;

    // The edits of saveModeSettings and saveKeyColour, for writing several at once.
    static std::vector<IniEdit> modeSettingsEdits(int mode, const UserModeSettings& settings);
    static IniEdit keyColourEdit(int mode, int position, const RgbColour& colour, bool linked);

    // Copies the template's bytes over this file. False, and this file untouched, when the
    // template can't be read or the write fails.
    bool resetFrom(const std::filesystem::path& templateFile) const;

private:
    std::filesystem::path path_;
};

std::string modeSectionName(int mode);  // "Mode<n>"

}  // namespace quillmar
