// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The macro page of the key-assignment dialog, without its widgets: a private copy of the
// settings image's macro list, the selected macro and its action rows, adding, deleting and
// renaming macros, the row buttons, in-place edits, the cycle count, the record-delays option and
// the recorder. The copy replaces the image's list only when the dialog is applied
// (macros/key_assignment_apply.h).
//
// Every change sets modified() (the dialog's Apply follows it). While a recording runs the macro
// list can't be changed (add, delete, rename and selecting another macro do nothing).
// Messages and questions go through a Prompter; nothing here waits or sleeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/key_assignment/key_assignment.h"
#include "keys/dialog_key_event.h"
#include "macros/macro_action_edit.h"
#include "macros/macro_list.h"
#include "macros/macro_naming.h"
#include "macros/macro_recorder.h"

namespace quillmar {

class Prompter;

// Whether any key record of the settings image (all four blocks) plays the macro with this
// identifier; the caller looks it up under the image lock.
using MacroUseLookup = std::function<bool(std::uint16_t identifier)>;

enum class AddMacroResult {
    Added,
    TooMany,  // 100 macros already: "MACRO_ERR_MAX" with 100 was shown
    Busy,     // a recording runs
};

enum class DeleteMacroResult {
    Deleted,
    Kept,     // the user answered No to "MACRO_DELETE_CONFIRM_OF_KEYS"
    Nothing,  // no macro selected, or a recording runs
};

class MacroEditor {
public:
    MacroEditor() = default;
    // Building the page: private copies of the image's macros with the new flag cleared and the
    // cycle count within 1..255; no macro selected.
    MacroEditor(const MacroList& imageMacros, bool recordDelays);

    // The macro list 1126.
    const MacroList& macros() const { return macros_; }
    std::string entryName(std::size_t position) const;  // UTF-8; empty past the end
    std::optional<std::size_t> selectedMacro() const { return selected_; }
    const MacroBlock* selectedBlock() const;
    // Selection change in 1126 (nothing selected: nullopt). Its actions are shown.
    bool selectMacro(std::optional<std::size_t> position);
    // When the dialog opens on a Macro record: the macro with that identifier, else position 0.
    void selectMacroOfRecord(std::int32_t identifier);
    // The macro page is shown and nothing is selected: position 0 when there is one.
    void selectFirstIfNone();
    // The macro Apply puts on the key (page type Macro): the selected one, else the first; nothing
    // when the list is empty. The cycle count is the macro's.
    std::optional<MacroChoice> choice() const;

    // Add 1017: at most 100; "MACRO_NEW_PREFIX" and a number that no name begins with; the lowest
    // free identifier; the new flag; appended, selected, no actions.
    AddMacroResult addMacro(Prompter& prompter);
    // Delete 1018: a macro made in this dialog goes at once; one that keys of the image use only
    // after "MACRO_DELETE_CONFIRM_OF_KEYS" was answered Yes. The previous position is selected
    // (position 0 when the first was deleted). Keys that played it are released on Apply.
    DeleteMacroResult deleteSelectedMacro(const MacroUseLookup& keysUse, Prompter& prompter);
    // Every change of the text in 1126's edit field. With macros: the selected one takes the text
    // (cut to 249 characters), or the next generated name when the text is empty; with none
    // selected nothing changes. With an empty list a new macro of that name becomes entry 0.
    bool rename(std::u16string_view typed);

    // The cycle count 1125 of the selected macro, on every change of its text (see
    // parseCycleEntry); the returned entry says whether the field must be rewritten.
    CycleEntry enterCycles(std::string_view typed);
    // What 1125 shows: the selected macro's cycle count, 1 without one.
    std::uint8_t cycles() const;

    // The action list 1019 of the selected macro; empty without one.
    const MacroActionRows& actions() const;
    std::optional<std::size_t> selectedRow() const { return selectedRow_; }
    void selectRow(std::optional<std::size_t> row);
    // Buttons 1020..1026 are enabled only with a macro selected.
    bool actionButtonsEnabled() const { return selected_.has_value(); }
    // Add 1017, Delete 1018 and the list 1126 are disabled while recording.
    bool listEditable() const { return !recorder_.recording(); }

    bool deleteSelectedRow();  // 1021
    // 1022: "MACRO_ACTION_CLEAR_CONFIRM" when there are rows; on Yes every row goes.
    bool clearActions(Prompter& prompter);
    bool moveSelectedRow(RowMove move);  // 1023..1026; the selection follows the row
    // In-place edits. Starting one (a cell editor opens on any column) stops a recording, so keys
    // typed into the editor are not recorded. A delay above 40000 shows
    // "MACRO_ACTION_ERR_DELAY_MAX" with 40000; the stored delay is returned (nothing for no row).
    void beginRowEdit();
    std::optional<std::uint32_t> finishDelayEdit(std::size_t row, std::string_view typed,
                                                 Prompter& prompter);
    // The key column: one of the 111 assignable keys by list index (0..110).
    bool setActionKey(std::size_t row, int listIndex);
    // The direction column: kMacroPress or kMacroRelease.
    bool setActionState(std::size_t row, std::uint16_t state);
    // The key and direction texts a cell editor offers, in list order.
    static std::vector<std::string> keyChoices();
    static std::vector<std::string> directionChoices();

    // The record-delays option 1027 (the caller keeps it in the profile strings).
    bool recordDelays() const { return recordDelays_; }
    void setRecordDelays(bool recordDelays) { recordDelays_ = recordDelays; }

    // Record 1020. Start needs a selected macro; the clock starts at nowMs.
    bool startRecording(std::uint64_t nowMs);
    void stopRecording();
    bool recording() const { return recorder_.recording(); }
    // The dialog lost the keyboard: a running recording releases the keys held down.
    RecordOutcome focusLost(std::uint64_t nowMs);
    // The language key of 1020's text: "A_RECORD" until the first recording, then
    // "MACRO_ACTION_STOP_RECORD" while recording and "MACRO_ACTION_RECORD" when not.
    std::string_view recordButtonTextKey() const;
    // A key event of the dialog while the macro page is shown.
    RecordOutcome onKeyEvent(const DialogKeyEvent& event, std::uint64_t nowMs);

    bool modified() const { return modified_; }
    // The list was installed in the image: its macros are no longer new, nothing is modified.
    void applied();

private:
    MacroBlock* selectedMutable();
    bool changed();

    MacroList macros_;
    std::optional<std::size_t> selected_;
    std::optional<std::size_t> selectedRow_;
    MacroNameCounter counter_;
    MacroRecorder recorder_;
    bool recordDelays_ = false;
    bool everRecorded_ = false;
    bool modified_ = false;
};

}  // namespace quillmar
