// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Editing a macro's actions as the action list of the macro page shows them: one row per action
// (key, direction, delay), the row a recorded action goes after, moving and deleting rows, and
// the values typed into the delay and cycle fields.
//
// A row's delay is the wait after its own action, so a recorded action inserted after row r takes
// r's old delay and r takes the time measured up to the new action.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "macros/macro_action.h"

namespace quillmar {

class LanguageTexts;

using MacroActionRows = std::vector<MacroAction>;

inline constexpr std::uint32_t kMaxTypedDelay = 40000;      // ms, a typed delay
inline constexpr std::uint32_t kTypedDelayStep = 10;        // ms, the keyboard's unit
inline constexpr std::uint32_t kDelayWithoutTiming = 50;    // ms, recording without delays
inline constexpr std::uint32_t kReleaseOnlyPressDelay = 2;  // ms, before a release-only key
inline constexpr std::uint8_t kMaxCycles = 255;

// Inserts `action` after row `after` (at the end when there is no such row): the first row of a
// list gets delay 0; any other row takes the delay the row above had, and the row above takes
// the action's delay. Nothing when the list already holds 4000 rows. The new row's position.
std::optional<std::size_t> insertRecordedAction(MacroActionRows& rows,
                                                std::optional<std::size_t> after,
                                                const MacroAction& action);

enum class RowMove { ToTop, Up, Down, ToBottom };

// Moves a row with its delay; its new position, or nothing when `row` is no row.
std::optional<std::size_t> moveActionRow(MacroActionRows& rows, std::size_t row, RowMove move);

// The row to select after row `row` was deleted from a list now `count` rows long: the row that
// took its place, else the last row, else none.
std::optional<std::size_t> rowAfterDeletion(std::size_t row, std::size_t count);

// A typed delay: the digits of the text (the field accepts no others) as a decimal number. Above
// 40000 it is 40000 and tooLarge is set ("MACRO_ACTION_ERR_DELAY_MAX" is shown); then it is
// rounded down to a multiple of 10. Any number of digits is read without overflow.
struct DelayEntry {
    std::uint32_t delay = 0;
    bool tooLarge = false;

    bool operator==(const DelayEntry&) const = default;
};
DelayEntry parseDelayEntry(std::string_view text);

// A typed cycle count, read as "%d" reads it (blanks, a sign, the leading digits): a value that is
// not a positive number becomes 1, one of 256 or more 255; rewrite says the field must show the
// value instead of what was typed. Any number of digits is read without overflow.
struct CycleEntry {
    std::uint8_t cycles = 1;
    bool rewrite = false;

    bool operator==(const CycleEntry&) const = default;
};
CycleEntry parseCycleEntry(std::string_view text);

// The three columns of a row: keyName of the key, "↓" for a press or "  ↑" for a release, the
// delay in decimal.
std::string actionKeyText(const MacroAction& action, const LanguageTexts& texts);
std::string actionKeyText(const MacroAction& action);
std::string actionDirectionText(const MacroAction& action);
std::string actionDelayText(const MacroAction& action);

// A row as a screen reader says it: "A down, 100 ms" (language texts "MACRO_ROW_PRESS",
// "MACRO_ROW_RELEASE" and "MACRO_ROW_DELAY" with the delay in its placeholder).
std::string actionRowText(const MacroAction& action, const LanguageTexts& texts);
std::string actionRowText(const MacroAction& action);

}  // namespace quillmar
