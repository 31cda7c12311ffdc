// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keys/assignment_text.h"

#include "config/language.h"
#include "config/text_format.h"
#include "keys/function_keys.h"
#include "keys/key_names.h"
#include "keys/media_keys.h"

namespace quillmar {

namespace {

// A SingleKey value from a file may lie outside the 16-bit key codes; it is named by the value
// itself rather than by the key its low bits happen to give.
std::string singleKeyName(std::int32_t value, const LanguageTexts& texts) {
    // Values outside 0..0xFFFF get the unknown-key text formatted with the whole value, so 65537
    // shows as 65537 rather than as the name of key 1 that its low bits give.
    if (value < 0 || value > 0xFFFF) {
        return formatLanguageText(texts.text("UNKNOWN_KEY"), static_cast<std::int64_t>(value));
    }
    return keyName(static_cast<KeyCode>(value), texts);
}

std::string mediaName(std::int32_t position, const LanguageTexts& texts) {
    // Positions outside the media key list give no entry, and so an empty name.
    const auto media = mediaKeyAt(position);
    return media ? keyName(media->code, texts) : std::string{};
}

std::string functionName(std::int32_t position, const LanguageTexts& texts) {
    const std::string_view key = functionKeyLanguageKey(position);
    // An empty language key gives an empty name without a look-up in the texts.
    return key.empty() ? std::string{} : texts.text(key);
}

}  // namespace

AssignmentText describeAssignment(std::string_view keyLabel, const KeyFunctionRecord& record,
                                  const MacroNameLookup& macroNameOf, const LanguageTexts& texts) {
    // The result starts as the bare label, not assigned, which is exactly what a Default record
    // returns.
    AssignmentText result{std::string(keyLabel), false};
    if (record.type == KeyFunctionType::Default) {
        return result;
    }
    result.assigned = true;
    result.text += texts.text("KEY_PROMPT_SET");
    const auto append = [&](std::string_view promptKey, const std::string& name) {
        result.text += texts.text(promptKey);
        result.text += name;
        result.text += ")";
    };
    switch (record.type) {
        case KeyFunctionType::SingleKey:
            append("KEY_PROMPT_SINGLE", singleKeyName(record.value, texts));
            break;
        case KeyFunctionType::Macro:
            // An empty std::function would throw if called, so a missing look-up gives an empty
            // macro name instead.
            append("KEY_PROMPT_MACRO", macroNameOf ? macroNameOf(record.value) : std::string{});
            break;
        case KeyFunctionType::Media:
            append("KEY_PROMPT_MEDIA", mediaName(record.value, texts));
            break;
        case KeyFunctionType::FunctionKey:
            append("KEY_PROMPT_FUNCTION", functionName(record.value, texts));
            break;
        // Any other type is still drawn as assigned, with only the label and the set text.
        default:
            break;
    }
    return result;
}

AssignmentText describeAssignment(std::string_view keyLabel, const KeyFunctionRecord& record,
                                  const MacroNameLookup& macroNameOf) {
    return describeAssignment(keyLabel, record, macroNameOf, *languageTexts());
}

std::string gKeyLabel(int n) {
    // For n = 3 the label is "G3".
    std::string label = "G";
    label += std::to_string(n);
    return label;
}

}  // namespace quillmar
