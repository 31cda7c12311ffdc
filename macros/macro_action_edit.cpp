// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "macros/macro_action_edit.h"

#include <algorithm>
#include <cctype>

#include "config/language.h"
#include "config/text_format.h"
#include "keys/key_names.h"
#include "macros/macro_block.h"

namespace quillmar {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Adds a digit to a value that stops growing once it passes `limit`.
std::uint64_t appendDigit(std::uint64_t value, char digit, std::uint64_t limit) {
    // Once the value passes `limit`, later digits are ignored, so it stays at most limit * 10 + 9.
    // For limit 40000, "999999" stops at 99999.
    if (value > limit) {
        return value;
    }
    return value * 10 + static_cast<std::uint64_t>(digit - '0');
}

}  // namespace

std::optional<std::size_t> insertRecordedAction(MacroActionRows& rows,
                                                std::optional<std::size_t> after,
                                                const MacroAction& action) {
    // A full list is left unchanged.
    if (rows.size() >= kMaxMacroActions) {
        return std::nullopt;
    }
    const std::size_t position =
        (after.has_value() && *after < rows.size()) ? *after + 1 : rows.size();
    MacroAction inserted = action;
    if (position == 0) {
        // Position 0 is reached only when the list is empty, since otherwise the position is after
        // + 1 or the list length.
        inserted.delay = 0;
    } else {
        // Example: A(100) B(200) and X(50) recorded after A give A(50) X(100) B(200): X waits as
        // long as A used to, and A waits the measured 50.
        inserted.delay = rows[position - 1].delay;
        rows[position - 1].delay = action.delay;
    }
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(position), inserted);
    return position;
}

std::optional<std::size_t> moveActionRow(MacroActionRows& rows, std::size_t row, RowMove move) {
    if (row >= rows.size()) {
        return std::nullopt;
    }
    std::size_t target = row;
    switch (move) {
        case RowMove::ToTop:
            target = 0;
            break;
        case RowMove::Up:
            target = row == 0 ? 0 : row - 1;
            break;
        case RowMove::Down:
            // Down on the last row and Up on the first row leave the row in place.
            target = std::min(row + 1, rows.size() - 1);
            break;
        case RowMove::ToBottom:
            target = rows.size() - 1;
            break;
    }
    const MacroAction moved = rows[row];
    // The target is an index into the list after erasing the row: for Down, the row that followed
    // now sits at `row`, so inserting at row + 1 puts the moved row after it.
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(row));
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(target), moved);
    return target;
}

std::optional<std::size_t> rowAfterDeletion(std::size_t row, std::size_t count) {
    if (count == 0) {
        return std::nullopt;
    }
    // Example: deleting row 5 and leaving 3 rows selects row 2.
    return std::min(row, count - 1);
}

DelayEntry parseDelayEntry(std::string_view text) {
    std::uint64_t value = 0;
    for (const char c : text) {
        // Characters other than digits are skipped, so "1a2" reads as 12.
        if (isDigit(c)) {
            value = appendDigit(value, c, kMaxTypedDelay);
        }
    }
    DelayEntry entry;
    // Example: "40005" gives 40000 with tooLarge set.
    if (value > kMaxTypedDelay) {
        entry.tooLarge = true;
        value = kMaxTypedDelay;
    }
    // Example: 12345 becomes 12340.
    entry.delay = static_cast<std::uint32_t>(value - value % kTypedDelayStep);
    return entry;
}

CycleEntry parseCycleEntry(std::string_view text) {
    std::size_t i = 0;
    // Unlike the delay, reading stops at the first character that is not a digit, so "12abc" gives
    // 12 without rewrite.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint64_t value = 0;
    bool digits = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = appendDigit(value, text[i], kMaxCycles);
        digits = true;
    }
    // Examples: "abc", "-3" and "0" all give 1 with rewrite.
    if (!digits || negative || value == 0) {
        return {1, true};
    }
    // Example: "300" gives 255 with rewrite.
    if (value > kMaxCycles) {
        return {kMaxCycles, true};
    }
    return {static_cast<std::uint8_t>(value), false};
}

std::string actionKeyText(const MacroAction& action, const LanguageTexts& texts) {
    return keyName(action.key, texts);
}

std::string actionKeyText(const MacroAction& action) {
    // Uses the texts of the present language from languageTexts().
    return actionKeyText(action, *languageTexts());
}

std::string actionDirectionText(const MacroAction& action) {
    return action.isPress() ? "\u2193" : "  \u2191";
}

std::string actionDelayText(const MacroAction& action) {
    return std::to_string(action.delay);
}

std::string actionRowText(const MacroAction& action, const LanguageTexts& texts) {
    std::string row = keyName(action.key, texts);
    row += ' ';
    // The key name, then the press or release word, then the formatted delay, joined by a space
    // and ", ".
    row += texts.text(action.isPress() ? "MACRO_ROW_PRESS" : "MACRO_ROW_RELEASE");
    row += ", ";
    row +=
        formatLanguageText(texts.text("MACRO_ROW_DELAY"), static_cast<std::int64_t>(action.delay));
    return row;
}

std::string actionRowText(const MacroAction& action) {
    return actionRowText(action, *languageTexts());
}

}  // namespace quillmar
