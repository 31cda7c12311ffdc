// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/record_text.h"

#include <array>

#include "keys/assignment_text.h"
#include "keys/key_lookup.h"

namespace quillmar {

std::string typeName(KeyFunctionType type) {
    // The array's order follows the enum's numeric values, so type 4 is "macro"; a new type needs
    // both to grow together.
    static constexpr std::array<std::string_view, 9> kNames{
        "default",    "disabled",   "single key", "launch program", "macro",
        "stop macro", "text block", "media",      "function key"};
    const auto value = static_cast<std::size_t>(type);
    if (value < kNames.size()) {
        return std::string(kNames[value]);
    }
    // A value past the nine names, such as 12, gives "type 12".
    return "type " + std::to_string(value);
}

bool recordIsBlank(std::size_t keyIndex, const KeyFunctionRecord& record) {
    // The extra field counts as blank when it is zero or when it holds the identifier
    // gKeyIdentifier gives for this key index.
    const bool extraBlank =
        record.extra == 0 || record.extra == gKeyIdentifier(static_cast<int>(keyIndex));
    return record.type == KeyFunctionType::Default && extraBlank && record.value == 0 &&
           record.mark == 0 && record.spare == 0;
}

std::string describeRecord(std::size_t keyIndex, const KeyFunctionRecord& record,
                           const MacroList& macros) {
    // Macro identifiers in the record are turned into names taken from macros; only the text part
    // of the description is kept.
    return describeAssignment(
               keyIndexLabel(static_cast<int>(keyIndex)), record,
               [&macros](std::int32_t identifier) { return macroName(macros, identifier); })
        .text;
}

std::string utf8OfUtf16(std::u16string_view text) {
    return macroNameText(text);
}

}  // namespace quillmar
