// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt/main_window/main_window_widgets.h"
#include "desktop/lighting_panel/lighting_panel_ids.h"

#include <QLabel>

#include "desktop/main_window/flip_setting.h"
#include "desktop/main_window/key_map.h"
#include "desktop/main_window/main_window_controller.h"
#include "desktop/main_window/main_window_ids.h"
#include "desktop/session/ui_trace.h"
#include "qt/kit/qt_text.h"
#include "qt/kit/skin_sheet.h"
#include "qt/main_window/main_window_dialogs.h"
#include "qt/main_window/quillmar_dlg.h"

namespace quillmar {
namespace {

// Sheet looks of the sets: normal, over, down, disable.
enum Look : int { N = 0, O = 1, D = 2, X = 3 };

}  // namespace

// Keeps references to the window and the dialog runner, so both must outlive this object; every
// later call reaches widgets through the window's control lookup.
MainWindowWidgets::MainWindowWidgets(CQuillmarDlg& window, DialogRunner& dialogs)
    : window_(window), dialogs_(dialogs) {}

// The control is disabled at once, because every state is reapplied here rather than at the next
// availability change.
void MainWindowWidgets::markUnplaced(int controlId) {
    availability_.markUnplaced(controlId);
    showAvailability();
}

// Reapplies every state the availability rules hold, not only the one that changed, so each setter
// that touches a rule ends here; ids the window has no widget for are skipped.
void MainWindowWidgets::showAvailability() {
    for (const ControlState& state : availability_.states()) {
        if (QWidget* control = window_.control(state.controlId); control != nullptr) {
            control->setEnabled(state.enabled);
        }
    }
}

// Index i holds picture i + 1, so slot 0 is "jdt1.bmp" and slot 9 is "jdt10.bmp", the range
// showBusyFrame accepts.
void MainWindowWidgets::loadBusyFrames() {
    for (std::size_t i = 0; i < busyFrames_.size(); ++i) {
        busyFrames_[i] = QPixmap::fromImage(
            loadPictureFile(window_.pictureFolder() / ("jdt" + std::to_string(i + 1) + ".bmp")));
    }
}

// Looks for ids that are not a CPngButton in the window are skipped; the old tooltip is dropped
// before the new one is set, and the same text becomes the accessible description.
void MainWindowWidgets::showKeyLooks(const std::vector<KeyLook>& looks) {
    for (const KeyLook& look : looks) {
        auto* button = window_.controlAs<CPngButton>(look.controlId);
        if (button == nullptr) {
            continue;
        }
        button->setChecked(look.lit, true);
        button->dropTooltip();
        button->setTooltip(qText(look.tooltip), true);
        button->setAccessibleDescription(qText(look.tooltip));
        button->setCaption(qText(look.caption));
    }
}

// In mark mode all five surfaces come from the one sheet chosen by the key's marked flag, so
// hovering or pressing shows no change; otherwise set A comes back as normal, over, down, normal
// again, then the disabled look.
void MainWindowWidgets::showKeyMarks(bool markMode, const std::vector<KeyMark>& marks) {
    for (const KeyMark& mark : marks) {
        auto* button = window_.controlAs<CPngButton>(mark.controlId);
        if (button == nullptr) {
            continue;
        }
        if (markMode) {
            const QPixmap* sheet = window_.markSheet(mark.marked);
            button->setSurfaces(sheet, sheet, sheet, sheet, sheet, true);
        } else {
            button->setSurfaces(window_.sheetA(N), window_.sheetA(O), window_.sheetA(D),
                                window_.sheetA(N), window_.sheetA(X), true);
        }
    }
}

void MainWindowWidgets::setSwitchText(const std::string& text) {
    if (auto* button = window_.controlAs<CPngButton>(kIdSwitch); button != nullptr) {
        button->setText(qText(text));
        button->setAccessibleName(qText(text));
    }
}

// The flip goes into the availability rules first, so the controls it governs change state before
// the indicator and arrows are redrawn; the indicator takes set B or set A for its four active
// surfaces and always the set A disabled look.
void MainWindowWidgets::showFlip(int flip) {
    const FlipLayout layout = flipLayout(flip);
    availability_.setFlip(flip);
    showAvailability();
    if (auto* indicator = window_.controlAs<CPngButton>(kIdFlip0); indicator != nullptr) {
        const QPixmap* normal = layout.indicatorSetB ? window_.sheetB(N) : window_.sheetA(N);
        indicator->setSurfaces(normal, normal, normal, normal, window_.sheetA(X), true);
    }
    window_.showFlipArrows(layout.leftArrowPicture, layout.rightArrowPicture);
}

void MainWindowWidgets::setChecked(int id, bool checked) {
    if (auto* button = window_.controlAs<CPngButton>(id); button != nullptr) {
        button->setChecked(checked, true);
    }
}

// Exactly the button at index profile among the three is checked; any value outside 0..2, such as
// -1, leaves all three unchecked. For profile 1 the trace names kIdProfile1 + 1.
void MainWindowWidgets::setProfileChecked(int profile) {
    for (int n = 0; n < 3; ++n) {
        setChecked(kIdProfile1 + n, n == profile);
    }
    // What the window shows, for process tests that drive the keyboard from outside.
    uiTrace("profile buttons: " + (profile >= 0 && profile < 3
                                       ? std::to_string(kIdProfile1 + profile) + " checked"
                                       : std::string("none checked")));
}

// Same scheme for the four report-rate buttons: rate 2 checks reportRateButton(2) only, and -1 or
// 4 checks none.
void MainWindowWidgets::setReportRateChecked(int rate) {
    for (int r = 0; r < 4; ++r) {
        setChecked(reportRateButton(r), r == rate);
    }
    uiTrace("report rate buttons: " + (rate >= 0 && rate < 4
                                           ? std::to_string(reportRateButton(rate)) + " checked"
                                           : std::string("none checked")));
}

// Apply is not enabled directly: the pending flag goes into the availability rules and every
// control is reapplied from them.
void MainWindowWidgets::setApplyEnabled(bool enabled) {
    availability_.setApplyPending(enabled);
    showAvailability();
}

void MainWindowWidgets::showUndoRedo(const std::string& undoText, bool canUndo,
                                     const std::string& redoText, bool canRedo) {
    window_.showUndoRedo(undoText, canUndo, redoText, canRedo);
}

// Disabled job controls are recorded as busy, so the availability rules, not this call, decide
// which controls go grey.
void MainWindowWidgets::setJobControlsEnabled(bool enabled) {
    availability_.setBusy(!enabled);
    showAvailability();
    // The keyboard worker started its first job or ran the completion of its last: process tests
    // wait for this instead of guessing how long a job takes.
    uiTrace(enabled ? "keyboard idle" : "keyboard busy");
}

// An empty text keeps what the label already says and only changes whether it is shown.
void MainWindowWidgets::showNotice(bool shown, const std::string& text) {
    if (auto* notice = window_.controlAs<QLabel>(kIdNoProfileNotice); notice != nullptr) {
        if (!text.empty()) {
            notice->setText(qText(text));
        }
        notice->setVisible(shown);
    }
    // What the notice says holds: the controls that would change the profile's settings wait
    // until a profile is chosen.
    availability_.setNoProfile(shown);
    showAvailability();
}

// The failure flag is set both as a widget property and as a red or green style sheet; the note is
// made visible on every call, even with unchanged text.
void MainWindowWidgets::showStatusNote(const std::string& text, bool failure) {
    if (auto* note = window_.controlAs<QLabel>(kIdStatusNote); note != nullptr) {
        note->setText(qText(text));
        note->setProperty("failure", failure);
        note->setStyleSheet(failure ? QStringLiteral("QLabel { color: #FF6B5B; }")
                                    : QStringLiteral("QLabel { color: #7FD48A; }"));
        note->setAccessibleName(qText(text));
        note->setVisible(true);
    }
    uiTrace("status note: " + text);
}

// Cleared after hiding so an old message is never shown again by a later setVisible.
void MainWindowWidgets::hideStatusNote() {
    if (auto* note = window_.controlAs<QLabel>(kIdStatusNote); note != nullptr) {
        note->setVisible(false);
        note->clear();
    }
}

void MainWindowWidgets::showLightingSwitch(bool shown) {
    for (const int id : {lighting_id::kLightingSwitch, lighting_id::kLightingLabel}) {
        if (QWidget* control = window_.control(id); control != nullptr) {
            control->setVisible(shown);
        }
    }
}

// A missing label or a frame outside 0..9 is ignored and busyFrameShown_ keeps its value; frame
// 10, for example, changes nothing.
void MainWindowWidgets::showBusyFrame(int frame) {
    auto* busy = window_.controlAs<QLabel>(kIdBusy);
    if (busy == nullptr || frame < 0 || frame >= static_cast<int>(busyFrames_.size())) {
        return;
    }
    busy->setPixmap(busyFrames_[static_cast<std::size_t>(frame)]);
    busy->show();
    busyFrameShown_ = frame;
}

void MainWindowWidgets::hideBusy() {
    if (QWidget* busy = window_.control(kIdBusy); busy != nullptr) {
        busy->hide();
    }
}

void MainWindowWidgets::startTimer(int timerId, int periodMs) {
    window_.startWindowTimer(timerId, periodMs);
}

void MainWindowWidgets::killTimer(int timerId) {
    window_.killWindowTimer(timerId);
}

// An empty factory, or one that yields no dialog, ends the click without any change to the key's
// look.
void MainWindowWidgets::openKeyAssignment(const KeyAssignmentRequest& request) {
    const auto& factory = window_.dialogFactories().keyAssignment;
    if (!factory) {
        return;  // the dialog comes later; a click shows nothing until then
    }
    std::unique_ptr<QDialog> dialog = factory(request, &window_);
    if (!dialog) {
        return;
    }
    // The key looks hovered while its dialog is open, then gets its normal sheets back. The
    // Macros button is no key and keeps its own look.
    auto* button = request.keyIndex != kNoKeyIndex
                       ? window_.controlAs<CPngButton>(request.controlId)
                       : nullptr;
    // The hovered look is only for real keys; kNoKeyIndex requests (the Macros button) get no
    // button here, so nothing is restored afterwards.
    if (button != nullptr) {
        button->setSurfaces(window_.sheetA(O), window_.sheetA(O), window_.sheetA(D),
                            window_.sheetA(N), window_.sheetA(O), true);
    }
    // Runs under the key-assignment class name, so keyAssignmentOpenCount counts it and
    // cancellation applies; the normal sheets go back once run returns.
    dialogs_.run(kKeyAssignmentDialog, *dialog);
    if (button != nullptr) {
        button->setSurfaces(window_.sheetA(N), window_.sheetA(O), window_.sheetA(D),
                            window_.sheetA(N), window_.sheetA(X), true);
    }
}

int MainWindowWidgets::keyAssignmentOpenCount() const {
    return dialogs_.openCount(kKeyAssignmentDialog);
}

// Only an open dialog under the profile-manager name that implements ProfileManagerWindow is
// asked; with none open the answer is false.
bool MainWindowWidgets::profileManagerHasChanges() const {
    const auto* manager =
        dynamic_cast<const ProfileManagerWindow*>(dialogs_.openDialog(kProfileManagerDialog));
    return manager != nullptr && manager->hasUnappliedChanges();
}

// Does nothing when no profile manager is open or the open dialog does not implement
// ProfileManagerWindow.
void MainWindowWidgets::profileManagerShowProfile(int profile) {
    if (auto* manager =
            dynamic_cast<ProfileManagerWindow*>(dialogs_.openDialog(kProfileManagerDialog));
        manager != nullptr) {
        manager->showActiveProfile(profile);
    }
}

void MainWindowWidgets::repaint() {
    window_.update();
}

}  // namespace quillmar
