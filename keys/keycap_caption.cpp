// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keys/keycap_caption.h"

#include <array>
#include <string_view>

#include "config/language.h"
#include "keys/function_keys.h"
#include "keys/key_names.h"
#include "keys/media_keys.h"

namespace quillmar {

namespace {

// The short names of the keyboard functions, in the order of the function key list.
constexpr std::array<std::string_view, kFunctionKeyCount> kFunctionCaptionKeys{
    "KEYCAP_FUNC1", "KEYCAP_FUNC2", "KEYCAP_FUNC3", "KEYCAP_FUNC4",  "KEYCAP_FUNC5", "KEYCAP_FUNC6",
    "KEYCAP_FUNC7", "KEYCAP_FUNC8", "KEYCAP_FUNC9", "KEYCAP_FUNC10", "KEYCAP_FUNC11"};

}  // namespace

// Builds the short keycap caption of a key function record, with one branch per record type. Key
// and media captions reuse keyName, so they follow the same language texts and UNKNOWN_KEY
// fallback. A macro caption asks the lookup for the macro's name and shows "?" when no lookup is
// set or the name is empty. A SingleKey value outside 1..0xFFFF, a media position without a list
// entry, or a function number outside the caption table all produce a caption with "?" instead of
// indexing a table. A type outside the switch also gives "?". The overload without texts uses the
// process-wide language texts.
std::string keycapCaption(const KeyFunctionRecord& record, const MacroNameLookup& macroNameOf,
                          const LanguageTexts& texts) {
    switch (record.type) {
        case KeyFunctionType::Default:
            return {};
        case KeyFunctionType::SingleKey:
            if (record.value <= 0 || record.value > 0xFFFF) {
                return "\u2192 ?";
            }
            return "\u2192 " + keyName(static_cast<KeyCode>(record.value), texts);
        case KeyFunctionType::Macro: {
            const std::string name = macroNameOf ? macroNameOf(record.value) : std::string{};
            return texts.text("KEYCAP_MACRO") + (name.empty() ? "?" : name);
        }
        case KeyFunctionType::Media: {
            const auto media = mediaKeyAt(record.value);
            return "\u266A " + (media ? keyName(media->code, texts) : std::string("?"));
        }
        case KeyFunctionType::FunctionKey:
            if (record.value < 0 || record.value >= kFunctionKeyCount) {
                return "?";
            }
            return texts.text(kFunctionCaptionKeys[static_cast<std::size_t>(record.value)]);
        case KeyFunctionType::Disabled:
            return texts.text("KEYCAP_DISABLED");
        case KeyFunctionType::StopMacro:
            return texts.text("KEYCAP_STOP_MACRO");
        case KeyFunctionType::LaunchProgram:
            return texts.text("KEYCAP_PROGRAM");
        case KeyFunctionType::TextBlock:
            return texts.text("KEYCAP_TEXT");
    }
    return "?";  // a type from a file that no version knows
}

std::string keycapCaption(const KeyFunctionRecord& record, const MacroNameLookup& macroNameOf) {
    return keycapCaption(record, macroNameOf, *languageTexts());
}

}  // namespace quillmar
