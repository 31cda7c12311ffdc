// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/hid_path.h"

#include <cctype>
#include <cstddef>

namespace quillmar {
namespace {

// Gives the digit's value 0 to 15, or -1; the cast to unsigned char keeps tolower defined for
// negative chars.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const int lower = std::tolower(static_cast<unsigned char>(c));
    if (lower >= 'a' && lower <= 'f') {
        return lower - 'a' + 10;
    }
    return -1;
}

// Each path character is lowered and compared with the tag as given, so the tag must be lowercase.
// The first match ends the search, even when no digit follows it.
std::uint16_t hexAfter(std::string_view path, std::string_view tag) {
    for (std::size_t i = 0; i + tag.size() <= path.size(); ++i) {
        bool match = true;
        for (std::size_t j = 0; j < tag.size() && match; ++j) {
            match = std::tolower(static_cast<unsigned char>(path[i + j])) == tag[j];
        }
        if (!match) {
            continue;
        }
        std::uint32_t value = 0;
        for (std::size_t k = i + tag.size(); k < path.size(); ++k) {
            const int digit = hexDigit(path[k]);
            if (digit < 0) {
                break;
            }
            // Only the low 16 bits count, so older digits may fall off the top.
            value = ((value << 4) | static_cast<std::uint32_t>(digit)) & 0xFFFFu;
        }
        // More than four digits keep only the last four: "VID_12345" gives 0x2345, and "vid_x"
        // gives 0.
        return static_cast<std::uint16_t>(value);
    }
    return 0;
}

}  // namespace

std::uint16_t vendorIdOfPath(std::string_view path) {
    return hexAfter(path, "vid_");
}
std::uint16_t productIdOfPath(std::string_view path) {
    return hexAfter(path, "pid_");
}

}  // namespace quillmar
