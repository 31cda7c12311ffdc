// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the key-assignment dialog decides, without its widgets: the page and the entries it shows
// for the key's record, what each page button, mode switch, list choice, captured key and Clear
// changes, and the key function record that Apply stores. The macro page's own state is the
// macro editor (macros/macro_editor.h); both meet in the dialog session
// (macros/key_assignment_session.h).
//
// Looking is not choosing: the page buttons only show a page. The record type Apply stores starts
// as the type of the key's record and changes only with a choice made on a page: a captured key,
// a key of the list, a mouse action, a media action, a keyboard function, a macro picked on the
// macro page, or Clear (Default). Until then Apply and OK stay disabled and the key keeps its
// record. Types Default, Disabled, LaunchProgram, StopMacro and TextBlock show the single-key
// page.
//
// The Macros button of the main window opens the dialog without a key (kNoKeyIndex): only the
// macro list is edited, and no key record changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/key_assignment/key_assignment_request.h"
#include "keys/key_code.h"
#include "keys/key_function_record.h"

namespace quillmar {

enum class AssignmentPage { SingleKey, Macro, Media, Function };
enum class SingleKeyMode { Keyboard, Mouse };

// What the main window opens the dialog with.
struct KeyAssignmentTarget {
    // A key of the key code table (0..255), a G-key slot (256..273), or kNoKeyIndex.
    int keyIndex = 0;
    int controlId = 0;  // the clicked button: 1143 (G9) and 1007 (Macros) mean macro-only
};

// The macro that the macro page has selected, for a Macro record.
struct MacroChoice {
    std::uint16_t identifier = 0;
    std::uint8_t cycles = 1;
};

// Language keys of the dialog's own texts.
inline constexpr std::string_view kKeySettingPromptKey = "KEY_SETTING_TISHI";
inline constexpr std::string_view kMacroOnlyPromptKey = "MACRO_EDIT_TISHI";
inline constexpr std::string_view kTitleKey = "COMPOSITE_TITLE";
inline constexpr std::string_view kMacrosTitleKey = "COMPOSITE_MACROS_TITLE";
// Why nothing can be stored: the keyboard has no known, editable profile.
inline constexpr std::string_view kNoProfileReasonKey = "COMPOSITE_NO_PROFILE";
// The single-key page's note on keys the desktop keeps for itself.
inline constexpr std::string_view kCaptureNoteKey = "COMPOSITE_CAPTURE_NOTE";
// The key box's hint: how to ask for a key, or, armed, that the next key is taken.
inline constexpr std::string_view captureStateKey(bool armed) {
    return armed ? "COMPOSITE_CAPTURE_ARMED" : "COMPOSITE_CAPTURE_IDLE";
}
// A key index without a record (the caller's mistake); the text takes the key index.
inline constexpr std::string_view kNoSuchKeyReasonKey = "UNKNOWN_KEY";

// The record block of the active profile: 0..2; nothing for -1 (unknown) and for 3 or more (the
// keyboard has no editable profile).
std::optional<std::size_t> assignmentBlock(int activeProfile);

// A key index that has a record the dialog may change (0..273).
constexpr bool isAssignableKeyIndex(int keyIndex) {
    return keyIndex >= 0 && keyIndex < kFirstGKeyIndex + kGKeyCount;
}

class KeyAssignment {
public:
    // `record` is the key's record in the active profile's block, read under the image lock.
    // Without a profile (activeProfile -1 or 3) the dialog shows Default and stores nothing.
    KeyAssignment(const KeyAssignmentTarget& target, const KeyFunctionRecord& record,
                  int activeProfile);

    int keyIndex() const { return target_.keyIndex; }
    int controlId() const { return target_.controlId; }
    bool macroOnly() const { return macroOnly_; }
    // False for the macro editor of the Macros button: Apply stores the macro list only.
    bool hasKey() const { return keyIndex() != kNoKeyIndex; }

    // Whether Apply stores anything: a profile 0..2 is active and the key has a record (or the
    // dialog edits the macro list only).
    bool canStore() const {
        return block_.has_value() && (isAssignableKeyIndex(keyIndex()) || !hasKey());
    }
    // The block Apply writes; nothing when it can't store.
    std::optional<std::size_t> block() const { return canStore() ? block_ : std::nullopt; }
    // The language key of the reason shown to the user when nothing can be stored, else empty:
    // kNoProfileReasonKey without a profile, kNoSuchKeyReasonKey for a key index without a record.
    std::string_view refusalKey() const;
    // The dialog prompt 1199.
    std::string_view promptKey() const;
    // The window title in the current language: "Key settings — Caps Lock", "Key settings — G3";
    // "Macros" for the macro editor of the Macros button.
    std::string title() const;

    // What the dialog shows.
    const KeyFunctionRecord& openedRecord() const { return opened_; }
    // The type Apply stores: the opened record's until a choice is made.
    KeyFunctionType recordType() const { return type_; }
    // The page shown.
    AssignmentPage page() const { return page_; }
    // The mode the radio pair shows; a mouse action or a key chosen makes it the record's too.
    SingleKeyMode mode() const { return shownMode_; }
    KeyCode capturedKey() const { return captured_; }
    // keyName of the captured key for the key box 1127; empty when there is none.
    std::string capturedKeyName() const;
    int mouseEntry() const { return mouseEntry_; }        // 1187: 0..4
    int mediaEntry() const { return mediaEntry_; }        // 1128: 0..17
    int functionEntry() const { return functionEntry_; }  // 1129: 0..10
    // The page buttons 1028..1031 and Clear 1032: only the macro page in macro-only mode.
    bool pageButtonEnabled(AssignmentPage page) const;
    // Clear is on every page; it needs a key (G9's macro-only dialog may clear G9).
    bool clearEnabled() const { return hasKey(); }
    // The key capture may be armed: the single-key page in keyboard mode.
    bool capturePossible() const {
        return page() == AssignmentPage::SingleKey && mode() == SingleKeyMode::Keyboard;
    }
    // Apply 1015 is enabled: a choice was made since opening or the last Apply.
    bool modified() const { return modified_; }
    // OK is enabled: a choice was made since opening (an applied one too).
    bool chosen() const { return chosen_; }

    // Each returns whether anything changed.
    // Page buttons show a page; nothing is chosen. Macro-only mode offers only the macro page.
    bool choosePage(AssignmentPage page);
    // Clear 1032: the single-key page (the macro page in macro-only mode) with an empty key box,
    // record type Default, keyboard mode.
    bool clear();
    // The radio pair 1185 / 1186: shows the single-key page in that mode; the key's record
    // changes only when a key or a mouse action is then chosen.
    bool chooseMode(SingleKeyMode mode);
    // A list entry picked (also the one already shown: picking it is the choice).
    bool chooseMouseEntry(int entry);     // 0..4
    bool chooseMediaEntry(int entry);     // 0..17
    bool chooseFunctionEntry(int entry);  // 0..10
    // A key taken by the capture: only on the single-key page in keyboard mode.
    bool takeCapturedKey(KeyCode code);
    // A key picked from the single-key page's key list (every assignable key, for those the
    // desktop keeps for itself): keyboard mode, record type SingleKey.
    bool chooseListKey(int listIndex);
    // A macro picked on the macro page (a row of its list, or a macro added): record type Macro.
    bool chooseMacro();

    // The record Apply stores: type := record type; extra := the G-key identifier for G-key
    // slots, else 0; value:
    //   SingleKey, keyboard mode: the captured key; Default when there is none or it is the key
    //              itself (a key assigned to itself keeps its own function);
    //   SingleKey, mouse mode: the key code of the mouse entry;
    //   Macro: the chosen macro's identifier, extra := its cycle count (1..255); Default when the
    //          macro list is empty (no choice);
    //   Media, FunctionKey: the entry; Default: 0;
    //   Disabled, LaunchProgram, StopMacro, TextBlock (opened and left alone): same type, 0.
    // Bytes 8..15 (the key-marking flag and the spare word) are those of the opened record.
    KeyFunctionRecord buildRecord(std::optional<MacroChoice> macro) const;
    // Whether the side text of the opened record (a program path or a text block) stays with the
    // built record: only when it keeps the type LaunchProgram or TextBlock.
    bool keepsSideText(const KeyFunctionRecord& built) const;
    // After Apply stored `record`: it counts as the opened record and Apply is disabled.
    void applied(const KeyFunctionRecord& record);

private:
    KeyAssignmentTarget target_;
    void choose();

    bool macroOnly_ = false;
    std::optional<std::size_t> block_;
    KeyFunctionRecord opened_;
    AssignmentPage page_ = AssignmentPage::SingleKey;
    KeyFunctionType type_ = KeyFunctionType::Default;
    SingleKeyMode mode_ = SingleKeyMode::Keyboard;       // of a SingleKey record
    SingleKeyMode shownMode_ = SingleKeyMode::Keyboard;  // of the radio pair
    KeyCode captured_ = kNoKey;
    int mouseEntry_ = 0;
    int mediaEntry_ = 0;
    int functionEntry_ = 0;
    bool modified_ = false;
    bool chosen_ = false;
};

}  // namespace quillmar
