// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Language texts that carry one placeholder ("UNKNOWN_KEY", "PROFILE_FORMAT_ERROR",
// "MACRO_ERR_MAX", "MACRO_ACTION_ERR_DELAY_MAX") are filled in here, never by a printf-style
// function: a language file is data and may hold any "%" sequence.
//
// The first "%s" or "%d" is replaced by the argument, as literal text; "%%" stands for "%";
// every other character, other "%" sequences included, is kept as it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillmar {

std::string formatLanguageText(std::string_view text, std::string_view argument);
std::string formatLanguageText(std::string_view text, std::int64_t argument);

}  // namespace quillmar
