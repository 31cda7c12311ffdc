// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/main_window/key_display.h"

#include "desktop/main_window/key_map.h"
#include "keys/assignment_text.h"
#include "keys/key_names.h"
#include "keys/keycap_caption.h"
#include "macros/macro_list.h"

namespace quillmar {
namespace {

// Without an editable profile, the look is unlit with the plain label and no caption. Otherwise
// the record at keyIndex in the profile's block gives the lit state, the tooltip and the caption.
KeyLook lookOf(const ImageContent& image, int profile, int controlId, int keyIndex,
               const std::string& label) {
    if (!isEditableProfile(profile)) {
        return {controlId, false, label};
    }
    const KeyFunctionRecord record =
        image.record(static_cast<std::size_t>(profile), static_cast<std::size_t>(keyIndex));
    // Looks up macro names in the image's own macro list. The lambda holds the image by reference,
    // so it is used only within this call.
    const MacroNameLookup macroNameOf = [&image](std::int32_t identifier) {
        return macroName(image.macros, identifier);
    };
    const AssignmentText shown = describeAssignment(label, record, macroNameOf);
    return {controlId, shown.assigned, shown.text, keycapCaption(record, macroNameOf)};
}

}  // namespace

std::vector<KeyLook> gKeyDisplay(const ImageContent& image, int activeProfile) {
    std::vector<KeyLook> looks;
    const auto& ids = gKeyIds();
    // G key n (1..9) reads the record kFirstGKeyIndex + n - 1, so G3 reads the third record from
    // that index.
    for (std::size_t n = 0; n < ids.size(); ++n) {
        const int number = static_cast<int>(n) + 1;
        looks.push_back(
            lookOf(image, activeProfile, ids[n], kFirstGKeyIndex + number - 1, gKeyLabel(number)));
    }
    return looks;
}

std::vector<KeyLook> keyDisplay(const ImageContent& image, int activeProfile) {
    // G keys come first, then the 105 keys in table order, each at its key index.
    std::vector<KeyLook> looks = gKeyDisplay(image, activeProfile);
    for (const KeyButtonEntry& entry : mainKeyTable()) {
        looks.push_back(lookOf(image, activeProfile, entry.controlId, keyIndexOf(entry.code),
                               keyName(entry.code)));
    }
    return looks;
}

std::vector<KeyMark> keyMarks(const ImageContent& image, int activeProfile) {
    std::vector<KeyMark> marks;
    // True only for an editable profile whose record at the slot has mark exactly 1. Any other
    // mark value shows as unmarked.
    auto markOf = [&](int slot) {
        return isEditableProfile(activeProfile) &&
               image.record(static_cast<std::size_t>(activeProfile), static_cast<std::size_t>(slot))
                       .mark == 1;
    };
    const auto& ids = gKeyIds();
    for (std::size_t n = 0; n < ids.size(); ++n) {
        // G key n's mark is read from slot n - 1, and a main key's mark from its table position.
        marks.push_back({ids[n], markOf(static_cast<int>(n))});
    }
    for (const KeyButtonEntry& entry : mainKeyTable()) {
        marks.push_back({entry.controlId, markOf(entry.pos)});
    }
    return marks;
}

std::optional<bool> toggleMark(ImageContent& image, int activeProfile, int slot) {
    // Profile and slot are checked before any access, so a refused call leaves the image as it
    // was.
    if (!isEditableProfile(activeProfile) || slot < 0 ||
        slot >= static_cast<int>(kKeyFunctionRecordsPerBlock)) {
        return std::nullopt;
    }
    const auto block = static_cast<std::size_t>(activeProfile);
    // Copies the record, flips the mark and writes the record back; a stored mark of 2 becomes 0.
    KeyFunctionRecord record = image.record(block, static_cast<std::size_t>(slot));
    record.mark = record.mark == 0 ? 1 : 0;
    image.setRecord(block, static_cast<std::size_t>(slot), record);
    return record.mark == 1;
}

bool resetKeyRecords(ImageContent& image, int activeProfile) {
    if (!isEditableProfile(activeProfile)) {
        return false;
    }
    const auto block = static_cast<std::size_t>(activeProfile);
    auto reset = [&](std::size_t keyIndex) {
        image.setRecord(block, keyIndex, KeyFunctionRecord{});
        // A program path or text block of the record goes with it.
        const std::size_t text = block * kKeyFunctionRecordsPerBlock + keyIndex;
        if (text < image.sideTexts.size()) {
            image.sideTexts[text].reset();
        }
    };
    for (std::size_t n = 0; n < kGKeyButtonCount; ++n) {
        reset(kFirstGKeyIndex + n);
    }
    for (const KeyButtonEntry& entry : mainKeyTable()) {
        reset(static_cast<std::size_t>(keyIndexOf(entry.code)));
    }
    return true;
}

}  // namespace quillmar
