// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/key_assignment/key_assignment.h"

#include <algorithm>

#include "config/language.h"
#include "desktop/key_assignment/assignment_placement.h"
#include "keys/assignment_text.h"
#include "keys/function_keys.h"
#include "keys/key_code_table.h"
#include "keys/key_names.h"
#include "keys/media_keys.h"
#include "keys/mouse_actions.h"

namespace quillmar {

namespace {

// Only Macro, Media and FunctionKey have their own page. Every other type, including SingleKey,
// maps to the single-key page.
AssignmentPage pageOfType(KeyFunctionType type) {
    switch (type) {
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

// A list position stored in a record; values from files may lie outside the list.
int entryOf(std::int32_t value, int count) {
    // A position of -3, or one equal to `count`, falls back to the first entry, 0.
    return (value >= 0 && value < count) ? value : 0;
}

}  // namespace

std::optional<std::size_t> assignmentBlock(int activeProfile) {
    // Profiles 0, 1 and 2 map one to one onto record blocks 0, 1 and 2.
    if (activeProfile < 0 || activeProfile > 2) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(activeProfile);
}

// The body calls canStore(), which reads target_ and block_. This works because both are declared,
// and so initialised, before the body runs.
KeyAssignment::KeyAssignment(const KeyAssignmentTarget& target, const KeyFunctionRecord& record,
                             int activeProfile)
    : target_(target),
      macroOnly_(isMacroOnlyControl(target.controlId)),
      block_(assignmentBlock(activeProfile)) {
    // Without a profile nothing of any block is shown: the key counts as Default.
    if (canStore()) {
        // Without a store, `record` is ignored and opened_ keeps its default value. All the
        // display state below then derives from that default.
        opened_ = record;
    }
    type_ = opened_.type;
    // Macro-only mode always opens on the macro page, whatever the record's type.
    page_ = macroOnly_ ? AssignmentPage::Macro : pageOfType(type_);
    switch (opened_.type) {
        case KeyFunctionType::SingleKey:
            // A value of 0 or above 0xFFFF leaves captured_ at kNoKey, so the key box stays empty.
            if (opened_.value > 0 && opened_.value <= 0xFFFF) {
                captured_ = static_cast<KeyCode>(opened_.value);
            }
            // A stored key code that is a mouse action switches both the record's mode and the
            // shown mode to Mouse, and selects that action's list entry.
            if (const auto position = mouseActionPosition(captured_)) {
                mode_ = SingleKeyMode::Mouse;
                shownMode_ = SingleKeyMode::Mouse;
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
    // The missing profile is checked first. For key index 300, profile 1 gives
    // kNoSuchKeyReasonKey, while profile -1 gives kNoProfileReasonKey. The no-key macro editor
    // never gets a refusal.
    return isAssignableKeyIndex(keyIndex()) || !hasKey() ? std::string_view{} : kNoSuchKeyReasonKey;
}

std::string_view KeyAssignment::promptKey() const {
    return macroOnly_ ? kMacroOnlyPromptKey : kKeySettingPromptKey;
}

std::string KeyAssignment::title() const {
    if (!hasKey()) {
        return text(kMacrosTitleKey);
    }
    const int index = keyIndex();
    const KeyCode code = keyCodeOfIndex(index);
    // G-key slots are named by a 1-based number: index kFirstGKeyIndex + 2 gives gKeyLabel(3).
    const std::string name = index >= kFirstGKeyIndex ? gKeyLabel(index - kFirstGKeyIndex + 1)
                             : code == kNoKey         ? std::string{}
                                                      : keyName(code);
    // A key without a name gets the bare title, with no dash.
    return name.empty() ? text(kTitleKey) : text(kTitleKey) + " \u2014 " + name;
}

std::string KeyAssignment::capturedKeyName() const {
    return captured_ == kNoKey ? std::string{} : keyName(captured_);
}

bool KeyAssignment::pageButtonEnabled(AssignmentPage page) const {
    return !macroOnly_ || page == AssignmentPage::Macro;
}

// Nothing in this class clears chosen_, and only applied() clears modified_. This is why OK stays
// enabled after an Apply.
void KeyAssignment::choose() {
    modified_ = true;
    chosen_ = true;
}

bool KeyAssignment::choosePage(AssignmentPage page) {
    if (!pageButtonEnabled(page) || page_ == page) {
        return false;
    }
    page_ = page;
    return true;
}

bool KeyAssignment::clear() {
    if (!clearEnabled()) {
        return false;
    }
    // Macro-only mode has no single-key page: Clear leaves it on the macro page.
    const AssignmentPage page = macroOnly_ ? AssignmentPage::Macro : AssignmentPage::SingleKey;
    // `changed` is computed before any field is reset. choose() runs only when the type was not
    // Default already. So clearing a Default key seen on the media page returns true but leaves
    // Apply disabled.
    const bool changed = page_ != page || type_ != KeyFunctionType::Default ||
                         captured_ != kNoKey || shownMode_ != SingleKeyMode::Keyboard;
    if (type_ != KeyFunctionType::Default) {
        choose();
    }
    page_ = page;
    type_ = KeyFunctionType::Default;
    captured_ = kNoKey;
    mode_ = SingleKeyMode::Keyboard;
    shownMode_ = SingleKeyMode::Keyboard;
    return changed;
}

bool KeyAssignment::chooseMode(SingleKeyMode mode) {
    // A different mode, or the same mode seen from another page, switches to the single-key page.
    // mode_ is left alone, so the stored record is unchanged.
    if (macroOnly_ || (shownMode_ == mode && page_ == AssignmentPage::SingleKey)) {
        return false;
    }
    shownMode_ = mode;
    page_ = AssignmentPage::SingleKey;
    return true;
}

bool KeyAssignment::chooseMouseEntry(int entry) {
    if (macroOnly_ || entry < 0 || entry >= kMouseActionCount) {
        return false;
    }
    // Only the entry already stored as a mouse action counts as "same". If the record is Media and
    // mouse entry 0 is merely shown, picking entry 0 is still a choice.
    const bool same = type_ == KeyFunctionType::SingleKey && mode_ == SingleKeyMode::Mouse &&
                      entry == mouseEntry_;
    mouseEntry_ = entry;
    type_ = KeyFunctionType::SingleKey;
    mode_ = SingleKeyMode::Mouse;
    shownMode_ = SingleKeyMode::Mouse;
    page_ = AssignmentPage::SingleKey;
    if (!same) {
        choose();
    }
    return !same;
}

bool KeyAssignment::chooseMediaEntry(int entry) {
    // Picking the media entry that is already stored returns false and does not switch pages.
    if (macroOnly_ || entry < 0 || entry >= kMediaKeyCount ||
        (type_ == KeyFunctionType::Media && entry == mediaEntry_)) {
        return false;
    }
    mediaEntry_ = entry;
    type_ = KeyFunctionType::Media;
    page_ = AssignmentPage::Media;
    choose();
    return true;
}

bool KeyAssignment::chooseFunctionEntry(int entry) {
    if (macroOnly_ || entry < 0 || entry >= kFunctionKeyCount ||
        (type_ == KeyFunctionType::FunctionKey && entry == functionEntry_)) {
        return false;
    }
    functionEntry_ = entry;
    type_ = KeyFunctionType::FunctionKey;
    page_ = AssignmentPage::Function;
    choose();
    return true;
}

bool KeyAssignment::takeCapturedKey(KeyCode code) {
    // Macro-only mode never puts page_ on SingleKey, so this check also refuses there. A key equal
    // to the dialog's own key is accepted here; buildRecord turns it into Default.
    if (code == kNoKey || page_ != AssignmentPage::SingleKey ||
        shownMode_ != SingleKeyMode::Keyboard) {
        return false;
    }
    captured_ = code;
    type_ = KeyFunctionType::SingleKey;
    mode_ = SingleKeyMode::Keyboard;
    choose();
    return true;
}

bool KeyAssignment::chooseListKey(int listIndex) {
    // A list index for which keyCodeOfListIndex gives kNoKey is refused.
    const KeyCode code = keyCodeOfListIndex(listIndex);
    if (macroOnly_ || code == kNoKey) {
        return false;
    }
    mode_ = SingleKeyMode::Keyboard;
    shownMode_ = SingleKeyMode::Keyboard;
    captured_ = code;
    type_ = KeyFunctionType::SingleKey;
    page_ = AssignmentPage::SingleKey;
    choose();
    return true;
}

bool KeyAssignment::chooseMacro() {
    // The no-key macro editor never gets a record type. The shown page is not changed here.
    if (!hasKey()) {
        return false;
    }
    type_ = KeyFunctionType::Macro;
    choose();
    return true;
}

KeyFunctionRecord KeyAssignment::buildRecord(std::optional<MacroChoice> macro) const {
    // Starting from opened_ carries every byte other than type, extra and value over unchanged.
    KeyFunctionRecord record = opened_;
    record.type = type_;
    // The G-key identifier is written for every type. A Macro record then replaces it with the
    // cycle count.
    record.extra = gKeyIdentifier(keyIndex());
    record.value = 0;
    switch (type_) {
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
                // The cycles field is already 8-bit, so the clamp only lifts 0 to 1.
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
    // A built record with any other type makes installKeyAssignment drop the side text at that
    // record's index.
    return built.type == opened_.type && (built.type == KeyFunctionType::LaunchProgram ||
                                          built.type == KeyFunctionType::TextBlock);
}

void KeyAssignment::applied(const KeyFunctionRecord& record) {
    // chosen_ is left set, so OK stays enabled.
    opened_ = record;
    modified_ = false;
}

}  // namespace quillmar
