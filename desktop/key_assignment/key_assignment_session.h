// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One opening of the key-assignment dialog, without its widgets: the key's page state
// (KeyAssignment), the macro page (MacroEditor) and the key capture, with the rules that join
// them: which page a key event goes to, what leaving a page stops, and what Apply builds.
//
// The dialog widget:
//   - builds the session when it opens, from the key's record in the active profile's block and
//     the image's macro list (both read under the image lock), the active profile and the
//     record-delays option (macros/record_delays_option.h);
//   - shows assignment() and macroEditor() and forwards its controls to them, its page buttons
//     and Clear to choosePage() and clear(), and its key events to onKeyEvent();
//   - on Apply and OK: prepareApply(); a refused commit shows text(refusalKey); otherwise
//     installKeyAssignment() under the image lock, then applied(), a refresh of the key buttons
//     and settingsDirty;
//   - on Cancel, WM_MAIN_DETACHED and shutdown: close() and nothing is stored.
#pragma once

#include <cstdint>
#include <optional>

#include "desktop/key_assignment/key_assignment.h"
#include "desktop/key_assignment/key_assignment_apply.h"
#include "desktop/key_assignment/key_capture.h"
#include "desktop/key_assignment/macro_editor.h"
#include "keys/dialog_key_event.h"

namespace quillmar {

struct KeyEventOutcome {
    bool consumed = false;  // swallow the event: no shortcut, focus move or button acts on it
    bool changed = false;   // the key box or the action list changed

    bool operator==(const KeyEventOutcome&) const = default;
};

class KeyAssignmentSession {
public:
    // `record` is the key's record in the active profile's block (anything when activeProfile is
    // not 0..2: the dialog then shows Default). A Macro record selects its macro (or the first).
    KeyAssignmentSession(const KeyAssignmentTarget& target, const KeyFunctionRecord& record,
                         int activeProfile, const MacroList& imageMacros, bool recordDelays);

    KeyAssignment& assignment() { return assignment_; }
    const KeyAssignment& assignment() const { return assignment_; }
    MacroEditor& macroEditor() { return editor_; }
    const MacroEditor& macroEditor() const { return editor_; }

    // Page buttons 1028..1031 and Clear 1032. Leaving the macro page stops a recording; leaving
    // the single-key page ends the capture; the macro page selects its first macro when none is.
    bool choosePage(AssignmentPage page);
    bool clear();
    // The radio pair 1185 / 1186; mouse mode ends the capture.
    bool chooseMode(SingleKeyMode mode);

    // The key capture takes keys only while armed, so the dialog never holds the keyboard: Tab,
    // Esc and the other keys work as in any dialog until the user asks for a key (a click on the
    // key box, Enter or Space while it has the focus, the on-screen keyboard button). Armed, the
    // next key is taken whatever it is (Tab, Esc and Enter too), and the capture disarms (that
    // key's repeats and release are still swallowed).
    // Leaving the key box, the page or keyboard mode disarms it too. Arming is possible only on
    // the single-key page in keyboard mode; true when the capture is armed afterwards.
    bool armCapture();
    // True when it was armed.
    bool disarmCapture();
    bool captureArmed() const { return armed_; }
    // Shortcuts and mnemonics must not act on the keys taken now.
    bool takingKeys() const { return armed_ || editor_.recording(); }

    // A key event of the dialog (press or release), with the clock at that moment. On the
    // single-key page it goes to the armed key capture, on the macro page to a running recording;
    // otherwise it is not the session's (the widget handles it: Tab moves the focus, Esc cancels,
    // Enter arms the capture on the key box and is dropped elsewhere).
    KeyEventOutcome onKeyEvent(const DialogKeyEvent& event, std::uint64_t nowMs);
    // The dialog lost the keyboard focus: releases may never arrive, so held keys are forgotten
    // (a running recording records their releases). True when the action list changed.
    bool focusLost(std::uint64_t nowMs);

    // A macro picked on the macro page (a row chosen, or a macro added) becomes the key's.
    bool pickMacro();

    // Apply enabled: a choice or a macro edit not applied yet.
    bool modified() const { return assignment_.modified() || editor_.modified(); }
    // OK enabled: a choice or a macro edit since opening, applied or not.
    bool okEnabled() const { return modified() || assignment_.chosen() || appliedOnce_; }
    // F1 opens the help page unless a recording runs.
    bool helpAllowed() const { return !editor_.recording(); }

    // Stops a recording and builds what Apply installs, or a refusal (no known profile, a list
    // that can't be installed). Nothing in the session or the image changes.
    KeyAssignmentCommit prepareApply();
    // After installKeyAssignment took the commit built from this session: Apply is disabled and
    // the macros count as installed.
    void applied(const KeyFunctionRecord& record);
    // Closing (OK, Cancel, a removed keyboard, shutdown): the recording and the capture stop.
    void close();

private:
    KeyAssignment assignment_;
    MacroEditor editor_;
    KeyCaptureFilter capture_;
    bool armed_ = false;
    KeyCode takenHeld_ = kNoKey;  // the key taken last, swallowed until its release
    bool appliedOnce_ = false;
};

}  // namespace quillmar
