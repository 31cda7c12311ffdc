// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/key_assignment/key_assignment_apply.h"

#include <algorithm>
#include <utility>

#include "config/language.h"
#include "config/text_format.h"
#include "macros/macro_keys.h"

namespace quillmar {

namespace {

std::span<std::uint8_t, kKeyFunctionRecordSize> recordAt(std::span<std::uint8_t> bytes,
                                                         std::size_t index) {
    // There is no bound check here. installKeyAssignment checks that (index + 1) records fit in
    // `bytes` before calling this.
    return bytes.subspan(index * kKeyFunctionRecordSize).first<kKeyFunctionRecordSize>();
}

}  // namespace

std::string refusalText(const KeyAssignmentCommit& commit) {
    if (commit.ok()) {
        return {};
    }
    // Only the macro-count refusal takes kMaxMacros as its argument. Every other refusal text
    // takes the key index.
    const std::int64_t argument = commit.refusalKey == "MACRO_ERR_MAX"
                                      ? static_cast<std::int64_t>(kMaxMacros)
                                      : static_cast<std::int64_t>(commit.keyIndex);
    return formatLanguageText(text(commit.refusalKey), argument);
}

bool macroListInstallable(const MacroList& list) {
    return list.size() <= kMaxMacros &&
           std::all_of(list.begin(), list.end(), [](const MacroBlock& block) {
               return block.actions.size() <= kMaxMacroActions;
           });
}

bool installKeyAssignment(KeyAssignmentCommit commit, const KeyAssignmentImage& image) {
    // The macro-editor path has no record to write. It checks the commit and the list limits, then
    // swaps in the macro list.
    if (!commit.storesRecord()) {
        if (!commit.ok() || !macroListInstallable(commit.macros)) {
            return false;
        }
        reconcileMacroKeys(image.recordBytes, commit.macros);
        image.macros = std::move(commit.macros);
        return true;
    }
    const std::size_t index = commit.recordIndex();
    // Every check comes before the first change, so a refused commit leaves the image untouched.
    if (!commit.ok() || commit.keyIndex < 0 ||
        commit.keyIndex >= static_cast<int>(kKeyFunctionRecordsPerBlock) ||
        commit.block >= kKeyFunctionBlockCount ||
        (index + 1) * kKeyFunctionRecordSize > image.recordBytes.size() ||
        !macroListInstallable(commit.macros)) {
        return false;
    }
    // From here on nothing allocates: the list was built by the caller and is moved in whole.
    reconcileMacroKeys(image.recordBytes, commit.macros);
    image.macros = std::move(commit.macros);

    const auto bytes = recordAt(image.recordBytes, index);
    // Only type, extra and value are copied. The stored record's other bytes stay as they are in
    // the image, not as in commit.record.
    KeyFunctionRecord stored = KeyFunctionRecord::fromBytes(bytes);
    stored.type = commit.record.type;
    stored.extra = commit.record.extra;
    stored.value = commit.record.value;
    stored.toBytes(bytes);

    // An index beyond sideTexts has no side text to drop.
    if (!commit.keepSideText && index < image.sideTexts.size()) {
        image.sideTexts[index].reset();
    }
    return true;
}

bool anyKeyUsesMacro(std::span<const std::uint8_t> recordBytes, std::uint16_t identifier) {
    // The count is rounded down, so trailing bytes shorter than a record are never read.
    const std::size_t count = recordBytes.size() / kKeyFunctionRecordSize;
    for (std::size_t i = 0; i < count; ++i) {
        const KeyFunctionRecord record = KeyFunctionRecord::fromBytes(
            recordBytes.subspan(i * kKeyFunctionRecordSize).first<kKeyFunctionRecordSize>());
        if (record.type == KeyFunctionType::Macro && record.value == identifier) {
            return true;
        }
    }
    return false;
}

}  // namespace quillmar
