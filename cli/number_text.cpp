// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/number_text.h"

#include <charconv>
#include <cstdio>

namespace quillmar {

std::optional<long long> parseNumber(std::string_view text, long long min, long long max) {
    // An explicit '+' is refused, and so is empty text; from_chars does not skip spaces either, so
    // " 5" fails.
    if (text.empty() || text.front() == '+') {
        return std::nullopt;
    }
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    // Trailing characters leave stop before end, so "12x" fails; a number too large for long long
    // fails with an error; the range check comes last.
    if (error != std::errc{} || stop != end || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

std::optional<RgbColour> parseColour(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    if (text.size() != 6) {
        return std::nullopt;
    }
    unsigned value = 0;
    const char* end = text.data() + text.size();
    // from_chars on an unsigned type takes no sign and no "0x" prefix, so "0x1234" stops after the
    // 0 and is refused.
    const auto [stop, error] = std::from_chars(text.data(), end, value, 16);
    if (error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    // Each cast keeps the low byte of the shifted value: "#1A2B3C" gives red 0x1A, green 0x2B and
    // blue 0x3C.
    return RgbColour{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                     static_cast<std::uint8_t>(value)};
}

std::string hex4(unsigned value) {
    char text[8];
    // Only the low 16 bits are printed, so 0x12345 becomes "2345".
    std::snprintf(text, sizeof text, "%04x", value & 0xFFFFu);
    return text;
}

}  // namespace quillmar
