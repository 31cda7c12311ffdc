// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Numbers and colours typed on the command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lighting/lighting_record.h"

namespace quillmar {

// A whole decimal number from min to max, digits only (a leading '-' for negative numbers);
// nothing for any other text.
std::optional<long long> parseNumber(std::string_view text, long long min, long long max);

// "RRGGBB" (six hex digits, either case, an optional leading '#').
std::optional<RgbColour> parseColour(std::string_view text);

// Four lower-case hex digits (identifiers and usages as lsusb shows them).
std::string hex4(unsigned value);

}  // namespace quillmar
