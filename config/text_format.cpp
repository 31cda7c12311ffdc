// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/text_format.h"

namespace quillmar {

std::string formatLanguageText(std::string_view text, std::string_view argument) {
    std::string out;
    out.reserve(text.size() + argument.size());
    bool substituted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A '%' at the very end of the text is copied as it is.
        if (c != '%' || i + 1 == text.size()) {
            out.push_back(c);
            continue;
        }
        const char next = text[i + 1];
        if (next == '%') {
            out.push_back('%');
            ++i;
        } else if (!substituted && (next == 's' || next == 'd')) {
            out.append(argument);
            substituted = true;
            ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string formatLanguageText(std::string_view text, std::int64_t argument) {
    // The number is written in decimal, so -5 gives "-5".
    return formatLanguageText(text, std::to_string(argument));
}

}  // namespace quillmar
