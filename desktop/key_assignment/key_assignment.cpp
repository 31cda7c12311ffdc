// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/key_assignment/key_assignment.h"

#include <algorithm>

#include "desktop/key_assignment/assignment_placement.h"
#include "keys/function_keys.h"
#include "keys/key_code_table.h"
#include "keys/key_names.h"
#include "keys/media_keys.h"
#include "keys/mouse_actions.h"

namespace quillmar {

namespace {

KeyFunctionType typeOfPage(AssignmentPage page) {
    switch (page) {
        case AssignmentPage::Macro:
            return KeyFunctionType::Macro;
        case AssignmentPage::Media:
            return KeyFunctionType::Media;
        case AssignmentPage::Function:
            return KeyFunctionType::FunctionKey;
        case AssignmentPage::SingleKey:
            break;
    }
    return KeyFunctionType::SingleKey;
}

// A list position stored in a record; values from files may lie outside the list.
int entryOf(std::int32_t value, int count) {
    return (value >= 0 && value < count) ? value : 0;
}

}  // namespace

std::optional<std::size_t> assignmentBlock(int activeProfile) {
    if (activeProfile < 0 || activeProfile > 2) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(activeProfile);
}

KeyAssignment::KeyAssignment(const KeyAssignmentTarget& target, const KeyFunctionRecord& record,
                             int activeProfile)
    : target_(target),
      macroOnly_(isMacroOnlyControl(target.controlId)),
      block_(assignmentBlock(activeProfile)) {
    // Without a profile nothing of any block is shown: the key counts as Default.
    if (canStore()) {
        opened_ = record;
    }
    pageType_ = macroOnly_ ? KeyFunctionType::Macro : opened_.type;
    switch (opened_.type) {
        case KeyFunctionType::SingleKey:
            if (opened_.value > 0 && opened_.value <= 0xFFFF) {
                captured_ = static_cast<KeyCode>(opened_.value);
            }
            if (const auto position = mouseActionPosition(captured_)) {
                mode_ = SingleKeyMode::Mouse;
                mouseEntry_ = *position;
            }
            break;
        case KeyFunctionType::Media:
            mediaEntry_ = entryOf(opened_.value, kMediaKeyCount);
            break;
        case KeyFunctionType::FunctionKey:
            functionEntry_ = entryOf(opened_.value, kFunctionKeyCount);
            break;
        default:
            break;
    }
}

std::string_view KeyAssignment::refusalKey() const {
    if (!block_.has_value()) {
        return kNoProfileReasonKey;
    }
    return isAssignableKeyIndex(keyIndex()) ? std::string_view{} : kNoSuchKeyReasonKey;
}

std::string_view KeyAssignment::promptKey() const {
    return macroOnly_ ? kMacroOnlyPromptKey : kKeySettingPromptKey;
}

AssignmentPage KeyAssignment::page() const {
    switch (pageType_) {
        case KeyFunctionType::Macro:
            return AssignmentPage::Macro;
        case KeyFunctionType::Media:
            return AssignmentPage::Media;
        case KeyFunctionType::FunctionKey:
            return AssignmentPage::Function;
        default:
            return AssignmentPage::SingleKey;
    }
}

std::string KeyAssignment::capturedKeyName() const {
    return captured_ == kNoKey ? std::string{} : keyName(captured_);
}

bool KeyAssignment::pageButtonEnabled(AssignmentPage page) const {
    return !macroOnly_ || page == AssignmentPage::Macro;
}

bool KeyAssignment::choosePage(AssignmentPage page) {
    if (!pageButtonEnabled(page)) {
        return false;
    }
    const KeyFunctionType type = typeOfPage(page);
    if (pageType_ == type ||
        (page == AssignmentPage::SingleKey && pageType_ == KeyFunctionType::Default)) {
        return false;
    }
    pageType_ = type;
    modified_ = true;
    return true;
}

bool KeyAssignment::clear() {
    if (!clearEnabled()) {
        return false;
    }
    bool changed = choosePage(AssignmentPage::SingleKey);
    if (pageType_ == KeyFunctionType::SingleKey) {
        pageType_ = KeyFunctionType::Default;
        captured_ = kNoKey;
        mode_ = SingleKeyMode::Keyboard;
        changed = true;
    }
    modified_ = modified_ || changed;
    return changed;
}

bool KeyAssignment::chooseMode(SingleKeyMode mode) {
    if (macroOnly_ || (mode_ == mode && pageType_ == KeyFunctionType::SingleKey)) {
        return false;
    }
    mode_ = mode;
    pageType_ = KeyFunctionType::SingleKey;
    modified_ = true;
    return true;
}

bool KeyAssignment::chooseMouseEntry(int entry) {
    if (entry < 0 || entry >= kMouseActionCount || entry == mouseEntry_) {
        return false;
    }
    mouseEntry_ = entry;
    modified_ = true;
    return true;
}

bool KeyAssignment::chooseMediaEntry(int entry) {
    if (entry < 0 || entry >= kMediaKeyCount || entry == mediaEntry_) {
        return false;
    }
    mediaEntry_ = entry;
    modified_ = true;
    return true;
}

bool KeyAssignment::chooseFunctionEntry(int entry) {
    if (entry < 0 || entry >= kFunctionKeyCount || entry == functionEntry_) {
        return false;
    }
    functionEntry_ = entry;
    modified_ = true;
    return true;
}

bool KeyAssignment::takeCapturedKey(KeyCode code) {
    if (code == kNoKey || page() != AssignmentPage::SingleKey || mode_ != SingleKeyMode::Keyboard) {
        return false;
    }
    captured_ = code;
    pageType_ = KeyFunctionType::SingleKey;
    modified_ = true;
    return true;
}

bool KeyAssignment::chooseListKey(int listIndex) {
    const KeyCode code = keyCodeOfListIndex(listIndex);
    if (macroOnly_ || code == kNoKey) {
        return false;
    }
    mode_ = SingleKeyMode::Keyboard;
    captured_ = code;
    pageType_ = KeyFunctionType::SingleKey;
    modified_ = true;
    return true;
}

KeyFunctionRecord KeyAssignment::buildRecord(std::optional<MacroChoice> macro) const {
    KeyFunctionRecord record = opened_;
    record.type = pageType_;
    record.extra = gKeyIdentifier(keyIndex());
    record.value = 0;
    switch (pageType_) {
        case KeyFunctionType::SingleKey:
            if (mode_ == SingleKeyMode::Mouse) {
                record.value = mouseActionCode(mouseEntry_);
            } else if (captured_ == kNoKey || keyIndexOf(captured_) == keyIndex()) {
                record.type = KeyFunctionType::Default;
            } else {
                record.value = captured_;
            }
            break;
        case KeyFunctionType::Macro:
            if (macro.has_value()) {
                record.value = macro->identifier;
                record.extra = std::clamp<std::uint8_t>(macro->cycles, 1, 255);
            } else {
                record.type = KeyFunctionType::Default;
            }
            break;
        case KeyFunctionType::Media:
            record.value = mediaEntry_;
            break;
        case KeyFunctionType::FunctionKey:
            record.value = functionEntry_;
            break;
        default:
            break;
    }
    return record;
}

bool KeyAssignment::keepsSideText(const KeyFunctionRecord& built) const {
    return built.type == opened_.type && (built.type == KeyFunctionType::LaunchProgram ||
                                          built.type == KeyFunctionType::TextBlock);
}

void KeyAssignment::applied(const KeyFunctionRecord& record) {
    opened_ = record;
    modified_ = false;
}

}  // namespace quillmar
