// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/kit/skin_rect.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <limits>

#include "config/ini_file_cache.h"

namespace quillmar {
namespace {

// A single cache for the whole process, built on first use and shared by readSkinText and
// skinFileReads.
IniFileCache& skinFiles() {
    static IniFileCache cache;
    return cache;
}

// The cast matters because isspace on a negative char, such as a UTF-8 byte, is undefined.
bool isBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Only ASCII digits count, whatever the locale.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// One "%d": the number and the position after it, or false when no digits follow.
bool readNumber(std::string_view text, std::size_t& pos, int& number) {
    while (pos < text.size() && isBlank(text[pos])) {
        ++pos;
    }
    bool negative = false;
    // A sign is accepted as %d accepts it; a sign with no digit after it reads as no number.
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos >= text.size() || !isDigit(text[pos])) {
        return false;
    }
    // kLimit is INT_MAX + 1 = 2147483648, the magnitude of INT_MIN. Accumulation stops once the
    // magnitude passes it, yet the remaining digits are still consumed, so the int64 tops out near
    // 21474836489 and cannot overflow.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<int>::max()} + 1;
    std::int64_t magnitude = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        if (magnitude <= kLimit) {
            magnitude = magnitude * 10 + (text[pos] - '0');
        }
        ++pos;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // "-2147483648" yields INT_MIN exactly; "99999999999" clamps to INT_MAX.
    if (value > std::numeric_limits<int>::max()) {
        number = std::numeric_limits<int>::max();
    } else if (value < std::numeric_limits<int>::min()) {
        number = std::numeric_limits<int>::min();
    } else {
        number = static_cast<int>(value);
    }
    return true;
}

}  // namespace

SkinRect parseSkinRect(std::string_view value) {
    // Fields not read stay 0: "10,20" gives {10,20,0,0}; "10, 20" reads 20 because blanks may
    // precede a number; "10 ,20" stops at the blank and gives {10,0,0,0}.
    std::array<int, 4> numbers{};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            if (pos >= value.size() || value[pos] != ',') {
                break;
            }
            ++pos;
        }
        if (!readNumber(value, pos, numbers[i])) {
            break;
        }
    }
    // The default "1,1,1,1,x" parses to {1,1,1,1}; the trailing ",x" is never looked at.
    return SkinRect{numbers[0], numbers[1], numbers[2], numbers[3]};
}

SkinRect readSkinRect(const std::filesystem::path& ini, std::string_view section,
                      std::string_view key) {
    return parseSkinRect(readSkinText(ini, section, key, kDefaultSkinRect));
}

std::string readSkinText(const std::filesystem::path& ini, std::string_view section,
                         std::string_view key, std::string_view defaultValue) {
    // The cache answers an empty optional for a missing file, section or key, which becomes the
    // default text.
    return skinFiles().find(ini, section, key).value_or(std::string(defaultValue));
}

std::size_t skinFileReads() {
    return skinFiles().reads();
}

}  // namespace quillmar
