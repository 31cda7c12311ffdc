// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/key_assignment/key_assignment_session.h"

namespace quillmar {

KeyAssignmentSession::KeyAssignmentSession(const KeyAssignmentTarget& target,
                                           const KeyFunctionRecord& record, int activeProfile,
                                           const MacroList& imageMacros, bool recordDelays)
    : assignment_(target, record, activeProfile), editor_(imageMacros, recordDelays) {
    // The record the assignment opened on is read here rather than the constructor's argument,
    // since with no editable profile the dialog shows Default. A Macro record selects its macro,
    // or position 0 when no macro has that identifier.
    const KeyFunctionRecord& shown = assignment_.openedRecord();
    if (shown.type == KeyFunctionType::Macro) {
        editor_.selectMacroOfRecord(shown.value);
    }
    // This runs after selectMacroOfRecord, so a macro already found stays selected.
    // selectFirstIfNone only picks position 0 when nothing is selected.
    if (assignment_.page() == AssignmentPage::Macro) {
        editor_.selectFirstIfNone();
    }
}

bool KeyAssignmentSession::choosePage(AssignmentPage page) {
    // The page is read before the change so the session knows which page is being left. The checks
    // below compare the old page with the new one.
    const AssignmentPage before = assignment_.page();
    if (!assignment_.choosePage(page)) {
        return false;
    }
    // A recording stops only when the macro page is left. Otherwise keys typed on another page
    // would be recorded.
    if (before == AssignmentPage::Macro && page != AssignmentPage::Macro) {
        editor_.stopRecording();
    }
    if (before == AssignmentPage::SingleKey && page != AssignmentPage::SingleKey) {
        disarmCapture();
    }
    // This also runs when the macro page is chosen again while shown. It is harmless then, because
    // a selection is kept.
    if (page == AssignmentPage::Macro) {
        editor_.selectFirstIfNone();
    }
    return true;
}

bool KeyAssignmentSession::clear() {
    const AssignmentPage before = assignment_.page();
    if (!assignment_.clear()) {
        return false;
    }
    // Only a recording can run on the macro page. The capture is disarmed whatever the page was,
    // because disarmCapture does nothing harmful when it is not armed.
    if (before == AssignmentPage::Macro) {
        editor_.stopRecording();
    }
    disarmCapture();
    return true;
}

bool KeyAssignmentSession::chooseMode(SingleKeyMode mode) {
    if (!assignment_.chooseMode(mode)) {
        return false;
    }
    // A mode without capture (mouse mode) drops an armed capture at once, so the key box leaves
    // its armed look.
    if (!assignment_.capturePossible()) {
        disarmCapture();
    }
    return true;
}

bool KeyAssignmentSession::armCapture() {
    if (!assignment_.capturePossible()) {
        return false;
    }
    // Arming again while armed keeps the keys the capture already counts as held.
    if (!armed_) {
        // Keys held from before (the Enter that armed it) must not block taking the same key.
        capture_.reset();
        takenHeld_ = kNoKey;
        armed_ = true;
    }
    return true;
}

bool KeyAssignmentSession::disarmCapture() {
    // All three fields are reset whether or not the capture was armed. Only the return value
    // depends on the state before.
    const bool was = armed_;
    armed_ = false;
    takenHeld_ = kNoKey;
    capture_.reset();
    return was;
}

KeyEventOutcome KeyAssignmentSession::onKeyEvent(const DialogKeyEvent& event, std::uint64_t nowMs) {
    switch (assignment_.page()) {
        case AssignmentPage::SingleKey: {
            if (!armed_) {
                // The key just taken keeps being swallowed until it is released, so its
                // auto-repeat (a held Tab) does not act on the dialog.
                if (takenHeld_ != kNoKey && event.code == takenHeld_) {
                    if (event.release && !event.autoRepeat) {
                        takenHeld_ = kNoKey;
                    }
                    return {true, false};
                }
                // The event is not consumed, so the widget handles Tab, Esc and Enter as usual.
                return {};
            }
            const CaptureDecision decision = capture_.onKeyEvent(event);
            // Nothing was taken (a release, a repeat, a held key or a passed-on media key). The
            // filter alone decides whether the event is swallowed.
            if (decision.captured == kNoKey) {
                return {decision.consumed, false};
            }
            // One key per arming: the capture lets go of the keyboard, and the key box leaves
            // its armed look even when the key is the one it showed.
            assignment_.takeCapturedKey(decision.captured);
            armed_ = false;
            // Suppose a key is taken on its press: its code is kept so that its repeats and its
            // release are swallowed after disarming. Print Screen taken on its release has nothing
            // left to wait for, so kNoKey is stored.
            takenHeld_ = event.release ? kNoKey : decision.captured;
            return {decision.consumed, true};
        }
        case AssignmentPage::Macro: {
            const RecordOutcome outcome = editor_.onKeyEvent(event, nowMs);
            // The key box is reported as changed only when the recorder added rows.
            return {outcome.consumed, outcome.added > 0};
        }
        default:
            return {};
    }
}

bool KeyAssignmentSession::pickMacro() {
    // The && stops the call early, so chooseMacro is never called while no macro is selected.
    return editor_.selectedMacro().has_value() && assignment_.chooseMacro();
}

bool KeyAssignmentSession::focusLost(std::uint64_t nowMs) {
    // Disarming forgets the capture's held keys. The editor then lets a running recording record
    // the releases of its held keys.
    disarmCapture();
    return editor_.focusLost(nowMs).added > 0;
}

KeyAssignmentCommit KeyAssignmentSession::prepareApply() {
    // The recording stops first, so the list copied below no longer changes through the recorder.
    editor_.stopRecording();
    KeyAssignmentCommit commit;
    const auto block = assignment_.block();
    // Without a block the refusal comes from the assignment. The key index is still copied so
    // refusalText can fill the "UNKNOWN_KEY" placeholder.
    if (!block.has_value()) {
        commit.refusalKey = assignment_.refusalKey();
        commit.keyIndex = assignment_.keyIndex();
        return commit;
    }
    if (!macroListInstallable(editor_.macros())) {
        commit.refusalKey = "MACRO_ERR_MAX";
        return commit;
    }
    commit.block = *block;
    commit.keyIndex = assignment_.keyIndex();
    // A Macros-button commit (kNoKeyIndex) carries the list alone, with the default record and
    // keepSideText false.
    if (commit.storesRecord()) {
        commit.record = assignment_.buildRecord(editor_.choice());
        commit.keepSideText = assignment_.keepsSideText(commit.record);
    }
    // The copy keeps the new flags of macros added in this dialog; installKeyAssignment reconciles
    // the key records with them.
    commit.macros = editor_.macros();
    return commit;
}

void KeyAssignmentSession::applied(const KeyFunctionRecord& record) {
    assignment_.applied(record);
    // The editor clears its new flags. From then on, deleting one of these macros asks first when
    // keys use it.
    editor_.applied();
    // This keeps OK enabled after Apply, although modified() is false again.
    appliedOnce_ = true;
}

void KeyAssignmentSession::close() {
    editor_.stopRecording();
    disarmCapture();
}

}  // namespace quillmar
