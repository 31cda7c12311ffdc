// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the key-assignment dialog decides, without its widgets: the page and the entries it shows
// for the key's record, what each page button, mode switch, list choice, captured key and Clear
// changes, and the key function record that Apply stores. The macro page's own state is the
// macro editor (macros/macro_editor.h); both meet in the dialog session
// (macros/key_assignment_session.h).
//
// Page type: the KeyFunctionType being edited. It starts as the type of the key's record (Macro
// in macro-only mode); the page buttons set SingleKey, Macro, Media or FunctionKey, Clear sets
// Default. Types Default, Disabled, LaunchProgram, StopMacro and TextBlock show the single-key
// page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "keys/key_code.h"
#include "keys/key_function_record.h"

namespace quillmar {

enum class AssignmentPage { SingleKey, Macro, Media, Function };
enum class SingleKeyMode { Keyboard, Mouse };

// What the main window opens the dialog with.
struct KeyAssignmentTarget {
    int keyIndex = 0;   // a key of the key code table (0..255) or a G-key slot (256..273)
    int controlId = 0;  // the clicked button: 1143 (G9) and 1007 (macro entry) mean macro-only
};

// The macro that the macro page has selected, for a Macro record.
struct MacroChoice {
    std::uint16_t identifier = 0;
    std::uint8_t cycles = 1;
};

// Language keys of the dialog's own texts.
inline constexpr std::string_view kKeySettingPromptKey = "KEY_SETTING_TISHI";
inline constexpr std::string_view kMacroOnlyPromptKey = "MACRO_EDIT_TISHI";
// Why nothing can be stored: the keyboard has no known, editable profile.
inline constexpr std::string_view kNoProfileReasonKey = "COMPOSITE_NO_PROFILE";
// The single-key page's note on keys the desktop keeps for itself.
inline constexpr std::string_view kCaptureNoteKey = "COMPOSITE_CAPTURE_NOTE";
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

    // Whether Apply stores anything: a profile 0..2 is active and the key has a record.
    bool canStore() const { return block_.has_value() && isAssignableKeyIndex(keyIndex()); }
    // The block Apply writes; nothing when it can't store.
    std::optional<std::size_t> block() const { return canStore() ? block_ : std::nullopt; }
    // The language key of the reason shown to the user when nothing can be stored, else empty:
    // kNoProfileReasonKey without a profile, kNoSuchKeyReasonKey for a key index without a record.
    std::string_view refusalKey() const;
    // The dialog prompt 1199.
    std::string_view promptKey() const;

    // What the dialog shows.
    const KeyFunctionRecord& openedRecord() const { return opened_; }
    KeyFunctionType pageType() const { return pageType_; }
    AssignmentPage page() const;
    SingleKeyMode mode() const { return mode_; }
    KeyCode capturedKey() const { return captured_; }
    // keyName of the captured key for the key box 1127; empty when there is none.
    std::string capturedKeyName() const;
    int mouseEntry() const { return mouseEntry_; }        // 1187: 0..4
    int mediaEntry() const { return mediaEntry_; }        // 1128: 0..17
    int functionEntry() const { return functionEntry_; }  // 1129: 0..10
    // The page buttons 1028..1031 and Clear 1032: only the macro page in macro-only mode.
    bool pageButtonEnabled(AssignmentPage page) const;
    bool clearEnabled() const { return !macroOnly_; }
    // The single-key page is shown: the dialog's key events go to the key capture.
    bool capturing() const { return page() == AssignmentPage::SingleKey; }
    // Apply 1015 is enabled: something changed since opening or the last Apply.
    bool modified() const { return modified_; }
    // Edits of the macro page enable Apply too.
    void markModified() { modified_ = true; }

    // Each returns whether anything changed (and then enables Apply).
    // Page buttons: SingleKey unless the page type is SingleKey or Default already; the others
    // unless that page is shown already. Macro-only mode offers only the macro page.
    bool choosePage(AssignmentPage page);
    // Clear 1032: what the single-key page button does, then an empty key box, page type
    // Default, keyboard mode.
    bool clear();
    // The radio pair 1185 / 1186; the page type becomes SingleKey.
    bool chooseMode(SingleKeyMode mode);
    bool chooseMouseEntry(int entry);     // 0..4
    bool chooseMediaEntry(int entry);     // 0..17
    bool chooseFunctionEntry(int entry);  // 0..10
    // A key taken by the capture: only on the single-key page in keyboard mode.
    bool takeCapturedKey(KeyCode code);
    // A key picked from the single-key page's key list (every assignable key, for those the
    // desktop keeps for itself): keyboard mode, page type SingleKey.
    bool chooseListKey(int listIndex);

    // The record Apply stores: type := page type; extra := the G-key identifier for G-key slots,
    // else 0; value:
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
    bool macroOnly_ = false;
    std::optional<std::size_t> block_;
    KeyFunctionRecord opened_;
    KeyFunctionType pageType_ = KeyFunctionType::Default;
    SingleKeyMode mode_ = SingleKeyMode::Keyboard;
    KeyCode captured_ = kNoKey;
    int mouseEntry_ = 0;
    int mediaEntry_ = 0;
    int functionEntry_ = 0;
    bool modified_ = false;
};

}  // namespace quillmar
