// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "macros/macro_keys.h"

#include "config/language.h"

namespace quillmar {

namespace {

// A non-zero value whose macro is missing or new-flagged turns the record Default and leaves its
// value as it was. A zero value takes the front macro's identifier: a list with identifiers 3 then
// 1 gives 3. With an empty list the record stays Macro with value 0.
void reconcileRecord(KeyFunctionRecord& record, const MacroList& editedList) {
    if (record.type != KeyFunctionType::Macro) {
        return;
    }
    if (record.value != 0) {
        const MacroBlock* macro = findMacro(editedList, record.value);
        if (macro == nullptr || macro->newFlag != 0) {
            record.type = KeyFunctionType::Default;
        }
    } else if (!editedList.empty()) {
        record.value = editedList.front().identifier;
    }
}

void clearNewFlags(MacroList& list) {
    for (MacroBlock& block : list) {
        block.newFlag = 0;
    }
}

}  // namespace

// Flags are cleared only after every record is checked, because reconcileRecord reads them.
void reconcileMacroKeys(std::span<KeyFunctionRecord> records, MacroList& editedList) {
    for (KeyFunctionRecord& record : records) {
        reconcileRecord(record, editedList);
    }
    clearNewFlags(editedList);
}

void reconcileMacroKeys(std::span<std::uint8_t> recordBytes, MacroList& editedList) {
    // Integer division drops a trailing part shorter than a record, so that part is never read or
    // written.
    const std::size_t count = recordBytes.size() / kKeyFunctionRecordSize;
    for (std::size_t i = 0; i < count; ++i) {
        const auto bytes =
            recordBytes.subspan(i * kKeyFunctionRecordSize).first<kKeyFunctionRecordSize>();
        KeyFunctionRecord record = KeyFunctionRecord::fromBytes(bytes);
        // Only Macro records are written back, so the bytes of every other record stay as they
        // were read.
        if (record.type == KeyFunctionType::Macro) {
            reconcileRecord(record, editedList);
            record.toBytes(bytes);
        }
    }
    clearNewFlags(editedList);
}

KeyTable buildKeyTable(const KeyFunctionBlock& records, const MacroList& macros,
                       std::span<const std::uint8_t> defaultKeyTable, int keyPositions) {
    // macroIdentifiers keeps list order, so each identifier's index in it is that macro's position
    // in the list.
    return buildKeyTable(records, macroIdentifiers(macros), defaultKeyTable, keyPositions);
}

AssignmentText describeAssignment(std::string_view keyLabel, const KeyFunctionRecord& record,
                                  const MacroList& macros, const LanguageTexts& texts) {
    // The lambda looks names up in the list when the text is built; an identifier that no macro
    // has gives an empty name.
    return describeAssignment(
        keyLabel, record, [&](std::int32_t identifier) { return macroName(macros, identifier); },
        texts);
}

AssignmentText describeAssignment(std::string_view keyLabel, const KeyFunctionRecord& record,
                                  const MacroList& macros) {
    // This overload uses the texts returned by languageTexts().
    return describeAssignment(keyLabel, record, macros, *languageTexts());
}

}  // namespace quillmar
