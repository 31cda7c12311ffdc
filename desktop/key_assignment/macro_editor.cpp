// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/key_assignment/macro_editor.h"

#include <algorithm>

#include "config/language.h"
#include "config/prompter.h"
#include "config/text_format.h"
#include "keys/key_code_table.h"
#include "keys/key_names.h"

namespace quillmar {

namespace {

// actions() returns this by reference when no macro is selected. It has static storage, so the
// reference stays valid.
const MacroActionRows kNoRows;

}  // namespace

MacroEditor::MacroEditor(const MacroList& imageMacros, bool recordDelays)
    : macros_(imageMacros), recordDelays_(recordDelays) {
    // The copies are already in the image, so none counts as new. A stored cycle count of 0
    // becomes 1.
    for (MacroBlock& block : macros_) {
        block.newFlag = 0;
        block.cycles = std::max<std::uint8_t>(block.cycles, 1);
    }
}

// It returns true so that mutators can end with "return changed();".
bool MacroEditor::changed() {
    modified_ = true;
    return true;
}

std::string MacroEditor::entryName(std::size_t position) const {
    return position < macros_.size() ? macroNameText(storedMacroName(macros_[position].name))
                                     : std::string{};
}

const MacroBlock* MacroEditor::selectedBlock() const {
    // The pointer points into macros_. An add or an erase can move the elements, so callers must
    // not keep it across list changes.
    return selected_.has_value() ? &macros_[*selected_] : nullptr;
}

MacroBlock* MacroEditor::selectedMutable() {
    return selected_.has_value() ? &macros_[*selected_] : nullptr;
}

bool MacroEditor::selectMacro(std::optional<std::size_t> position) {
    // The request is refused while recording, for a position past the end, or when the selection
    // is the same. A nullopt position clears the selection.
    if (recording() || (position.has_value() && *position >= macros_.size()) ||
        position == selected_) {
        return false;
    }
    selected_ = position;
    // The row selection belonged to the previous macro's rows.
    selectedRow_.reset();
    return changed();
}

void MacroEditor::selectMacroOfRecord(std::int32_t identifier) {
    if (macros_.empty()) {
        return;
    }
    const MacroBlock* block = findMacro(macros_, identifier);
    // The position comes from the pointer's offset in the list. An unknown identifier falls back
    // to position 0.
    selected_ = block != nullptr ? static_cast<std::size_t>(block - macros_.data()) : 0;
    selectedRow_.reset();
}

void MacroEditor::selectFirstIfNone() {
    if (!selected_.has_value() && !macros_.empty()) {
        selected_ = 0;
        selectedRow_.reset();
    }
}

std::optional<MacroChoice> MacroEditor::choice() const {
    if (macros_.empty()) {
        return std::nullopt;
    }
    // With no selection the first macro is used. The cycle count is at least 1.
    const MacroBlock& block = macros_[selected_.value_or(0)];
    return MacroChoice{block.identifier, std::max<std::uint8_t>(block.cycles, 1)};
}

AddMacroResult MacroEditor::addMacro(Prompter& prompter) {
    if (recording()) {
        return AddMacroResult::Busy;
    }
    std::optional<MacroBlock> block;
    // The size check comes first. A block newMacroBlock cannot make is reported the same way, with
    // the message filled in with kMaxMacros.
    if (macros_.size() < kMaxMacros) {
        block = newMacroBlock(macros_, counter_);
    }
    if (!block) {
        prompter.inform(
            formatLanguageText(text("MACRO_ERR_MAX"), static_cast<std::int64_t>(kMaxMacros)));
        return AddMacroResult::TooMany;
    }
    macros_.push_back(std::move(*block));
    selected_ = macros_.size() - 1;
    selectedRow_.reset();
    changed();
    return AddMacroResult::Added;
}

DeleteMacroResult MacroEditor::deleteSelectedMacro(const MacroUseLookup& keysUse,
                                                   Prompter& prompter) {
    if (recording() || !selected_.has_value()) {
        return DeleteMacroResult::Nothing;
    }
    const std::size_t position = *selected_;
    const MacroBlock& block = macros_[position];
    // The question is asked only for a macro that was not added in this dialog, when a lookup was
    // given and it reports a key using it. The && order keeps the prompter from being asked
    // otherwise.
    if (block.newFlag == 0 && keysUse && keysUse(block.identifier) &&
        !prompter.askYesNo(text("MACRO_DELETE_CONFIRM_OF_KEYS"))) {
        return DeleteMacroResult::Kept;
    }
    macros_.erase(macros_.begin() + static_cast<std::ptrdiff_t>(position));
    selected_.reset();
    if (!macros_.empty()) {
        // After deleting position 3, position 2 is selected. After deleting position 0, the new
        // position 0 is selected. After deleting the only macro, nothing is selected.
        selected_ = position == 0 ? 0 : position - 1;
    }
    selectedRow_.reset();
    changed();
    return DeleteMacroResult::Deleted;
}

bool MacroEditor::rename(std::u16string_view typed) {
    if (recording()) {
        return false;
    }
    std::u16string name(storedMacroName(typed));
    // With an empty list, typing creates the first macro. A typed name replaces the generated one
    // only when it is not empty; a full list is not possible here.
    if (macros_.empty()) {
        std::optional<MacroBlock> block = newMacroBlock(macros_, counter_);
        if (!block) {
            return false;
        }
        if (!name.empty()) {
            block->name = std::move(name);
        }
        macros_.push_back(std::move(*block));
        selected_ = 0;
        selectedRow_.reset();
        return changed();
    }
    MacroBlock* block = selectedMutable();
    if (block == nullptr) {
        return false;
    }
    if (name.empty()) {
        // Empty text gets the next generated name with the language's new-macro prefix, so a
        // selected macro always has a name.
        name = nextMacroName(macros_, counter_, macroNameFromText(text(kMacroNewPrefixKey)));
    }
    // An unchanged name returns false without setting modified_, so Apply does not light up.
    if (block->name == name) {
        return false;
    }
    block->name = std::move(name);
    return changed();
}

CycleEntry MacroEditor::enterCycles(std::string_view typed) {
    const CycleEntry entry = parseCycleEntry(typed);
    if (MacroBlock* block = selectedMutable()) {
        block->cycles = entry.cycles;
    }
    // This marks the editor modified on every call, even with no macro selected.
    changed();
    return entry;
}

std::uint8_t MacroEditor::cycles() const {
    const MacroBlock* block = selectedBlock();
    // A cycle count of 0 is shown as 1, the same as choice() uses.
    return block != nullptr ? std::max<std::uint8_t>(block->cycles, 1) : 1;
}

const MacroActionRows& MacroEditor::actions() const {
    const MacroBlock* block = selectedBlock();
    return block != nullptr ? block->actions : kNoRows;
}

void MacroEditor::selectRow(std::optional<std::size_t> row) {
    // A row past the end of the selected macro's actions becomes no selection.
    if (row.has_value() && *row >= actions().size()) {
        row.reset();
    }
    selectedRow_ = row;
}

bool MacroEditor::deleteSelectedRow() {
    MacroBlock* block = selectedMutable();
    if (block == nullptr || !selectedRow_.has_value() || *selectedRow_ >= block->actions.size()) {
        return false;
    }
    const std::size_t row = *selectedRow_;
    block->actions.erase(block->actions.begin() + static_cast<std::ptrdiff_t>(row));
    // It is computed from the size after the erase, so the selection stays within the remaining
    // rows.
    selectedRow_ = rowAfterDeletion(row, block->actions.size());
    return changed();
}

bool MacroEditor::clearActions(Prompter& prompter) {
    MacroBlock* block = selectedMutable();
    // With no rows, the question is never asked and false is returned.
    if (block == nullptr || block->actions.empty() ||
        !prompter.askYesNo(text("MACRO_ACTION_CLEAR_CONFIRM"))) {
        return false;
    }
    block->actions.clear();
    selectedRow_.reset();
    return changed();
}

bool MacroEditor::moveSelectedRow(RowMove move) {
    MacroBlock* block = selectedMutable();
    if (block == nullptr || !selectedRow_.has_value()) {
        return false;
    }
    const auto moved = moveActionRow(block->actions, *selectedRow_, move);
    if (!moved) {
        return false;
    }
    // A row that cannot move further (already at the edge) returns its own position. That counts
    // as no change.
    const bool same = *moved == *selectedRow_;
    selectedRow_ = moved;
    return same ? false : changed();
}

void MacroEditor::beginRowEdit() {
    stopRecording();
}

std::optional<std::uint32_t> MacroEditor::finishDelayEdit(std::size_t row, std::string_view typed,
                                                          Prompter& prompter) {
    MacroBlock* block = selectedMutable();
    if (block == nullptr || row >= block->actions.size()) {
        return std::nullopt;
    }
    const DelayEntry entry = parseDelayEntry(typed);
    // The message is informational only. The parsed delay is still stored and returned below.
    if (entry.tooLarge) {
        prompter.inform(formatLanguageText(text("MACRO_ACTION_ERR_DELAY_MAX"),
                                           static_cast<std::int64_t>(kMaxTypedDelay)));
    }
    block->actions[row].delay = entry.delay;
    changed();
    return entry.delay;
}

std::vector<std::string> MacroEditor::keyChoices() {
    std::vector<std::string> names;
    // Names are added in list-index order, so a chosen combo index is the listIndex that
    // setActionKey expects.
    for (int i = 0; i < kAssignableKeyCount; ++i) {
        names.push_back(listEntryName(i));
    }
    return names;
}

std::vector<std::string> MacroEditor::directionChoices() {
    // The texts come from two actions that differ only in state: press first, then release.
    return {actionDirectionText({0, kNoKey, kMacroPress}),
            actionDirectionText({0, kNoKey, kMacroRelease})};
}

bool MacroEditor::setActionKey(std::size_t row, int listIndex) {
    // Any in-place edit stops a recording first, even one that is then refused.
    stopRecording();
    MacroBlock* block = selectedMutable();
    // An index with no key code is refused, and so is the key the row already has.
    const KeyCode code = keyCodeOfListIndex(listIndex);
    if (block == nullptr || row >= block->actions.size() || code == kNoKey ||
        block->actions[row].key == code) {
        return false;
    }
    block->actions[row].key = code;
    return changed();
}

bool MacroEditor::setActionState(std::size_t row, std::uint16_t state) {
    stopRecording();
    MacroBlock* block = selectedMutable();
    if (block == nullptr || row >= block->actions.size() ||
        (state != kMacroPress && state != kMacroRelease) || block->actions[row].state == state) {
        return false;
    }
    block->actions[row].state = state;
    return changed();
}

bool MacroEditor::startRecording(std::uint64_t nowMs) {
    if (!selected_.has_value() || recording()) {
        return false;
    }
    recorder_.start(nowMs);
    // This only switches the button text from "A_RECORD" to the recording texts. It is never
    // reset.
    everRecorded_ = true;
    return true;
}

void MacroEditor::stopRecording() {
    recorder_.stop();
}

std::string_view MacroEditor::recordButtonTextKey() const {
    if (recording()) {
        return "MACRO_ACTION_STOP_RECORD";
    }
    return everRecorded_ ? "MACRO_ACTION_RECORD" : "A_RECORD";
}

RecordOutcome MacroEditor::onKeyEvent(const DialogKeyEvent& event, std::uint64_t nowMs) {
    MacroBlock* block = selectedMutable();
    if (block == nullptr) {
        return {};
    }
    const RecordOutcome outcome =
        recorder_.onKeyEvent(event, nowMs, recordDelays_, block->actions, selectedRow_);
    if (outcome.added > 0) {
        changed();
    }
    return outcome;
}

RecordOutcome MacroEditor::focusLost(std::uint64_t nowMs) {
    MacroBlock* block = selectedMutable();
    if (block == nullptr) {
        return {};
    }
    const RecordOutcome outcome =
        recorder_.focusLost(nowMs, recordDelays_, block->actions, selectedRow_);
    if (outcome.added > 0) {
        changed();
    }
    return outcome;
}

void MacroEditor::applied() {
    for (MacroBlock& block : macros_) {
        // Once installed, a macro is no longer new. A later delete asks first when keys of the
        // image use it.
        block.newFlag = 0;
    }
    modified_ = false;
}

}  // namespace quillmar
