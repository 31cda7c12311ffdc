// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/main_window/main_window_controller.h"

#include "config/language.h"
#include "desktop/main_window/key_map.h"
#include "desktop/main_window/main_window_ids.h"
#include "store/image_format.h"

namespace quillmar {

int reportRateOfButton(int id) {
    switch (id) {
        case kIdReport1:
            return 0;
        case kIdReport2:
            return 1;
        case kIdReport3:
            return 2;
        case kIdReport4:
            return 3;
        default:
            return -1;
    }
}

int reportRateButton(int rate) {
    constexpr int kButtons[] = {kIdReport1, kIdReport2, kIdReport3, kIdReport4};
    return rate >= 0 && rate <= 3 ? kButtons[rate] : 0;
}

MainWindowController::MainWindowController(DesktopSession& session, MainWindowViews views)
    : session_(session),
      view_(views.window),
      activity_(views.window, session.edits(), session.settings(), session.history()),
      note_(views.window),
      lighting_(session, LightingPanelParts{std::move(views.lightingFiles), panel_, views.lighting,
                                            *this, std::move(views.previewRandom)}),
      context_{session,
               session.app(),
               session.settings(),
               session.workingCopy(),
               session.keyboard(),
               session.store(),
               views.prompter,
               session.jobPrompter(),
               session.worker(),
               views.window,
               panel_,
               lighting_,
               activity_,
               note_},
      keyMap_(context_, std::move(views.profileStrings)),
      apply_(context_, keyMap_),
      profiles_(context_, keyMap_) {
    session_.worker().setBusyHandler([this](bool busy) { activity_.busyChanged(busy); });
    context_.offerReadAgain = [this](const std::string& reason) {
        profiles_.offerReadAgain(reason);
    };
    session_.addView(*this);
    // A switch for the focused application that waited for the edits runs once they are gone.
    editsListener_ = session_.edits().addChangeListener([this] {
        if (focus_.waiting() && !activity_.settingsDirty()) {
            focus_.reconsider();
        }
    });
}

MainWindowController::~MainWindowController() {
    session_.edits().removeChangeListener(editsListener_);
    session_.removeView(*this);
    session_.worker().setBusyHandler({});
}

void MainWindowController::requestExit(std::function<void()> exitNow) {
    if (!context_.connected() || !activity_.settingsDirty()) {
        exitNow();
        return;
    }
    if (exitQuestionShown_) {
        return;  // asked already; its nested event loop runs
    }
    exitQuestionShown_ = true;
    const Prompter::Answer answer = context_.prompter.askYesNoCancel(text("MAIN_APPLY_PROMPT"));
    exitQuestionShown_ = false;
    switch (answer) {
        case Prompter::Answer::Yes:
            apply_.apply([exitNow](ApplyLogic::Result result) {
                if (result != ApplyLogic::Result::Failed) {
                    exitNow();
                }
            });
            break;
        case Prompter::Answer::No:
            exitNow();
            break;
        case Prompter::Answer::Cancel:
            break;
    }
}

void MainWindowController::onKeyClick(int controlId) {
    keyMap_.onKeyClick(controlId);
    // A key dialog ran (modal) and is closed now: a switch that waited for it may run.
    if (focus_.waiting()) {
        focus_.reconsider();
    }
}

void MainWindowController::onApply(std::function<void(ApplyLogic::Result)> done) {
    apply_.apply(std::move(done));
}

void MainWindowController::onProfileButton(int profile) {
    profiles_.onProfileButton(profile);
}

void MainWindowController::onRestoreDefaults() {
    apply_.restoreDefaults();
}

void MainWindowController::onReportRate(int rate) {
    apply_.setReportRate(rate);
}

void MainWindowController::onMarkSwitch() {
    keyMap_.onSwitch();
}

void MainWindowController::onFlip() {
    keyMap_.onFlip();
}

void MainWindowController::onDeviceTest() {
    // The keyboard's test command; its result is not shown.
    if (context_.connected()) {
        KeyboardAccess& keyboard = context_.keyboard->access();
        session_.worker().submit(
            "test", [&keyboard](std::stop_token) { return keyboard.commands().DeviceTest(); });
    }
}

void MainWindowController::onRestore() {
    apply_.restore();
}

void MainWindowController::onBackup() {
    apply_.backup();
}

void MainWindowController::onBusyTimer() {
    activity_.busyTick();
}

void MainWindowController::onStatusNoteTimer() {
    note_.expire();
}

void MainWindowController::firmwareHandedOff(bool started) {
    note_.show(started ? StatusEvent::FirmwareStarted : StatusEvent::FirmwareFailed);
}

void MainWindowController::relabel() {
    note_.relabel();
    activity_.showHistory();
}

void MainWindowController::keyboardChangedElsewhere() {
    profiles_.onProfileRefresh();
}

void MainWindowController::reportRateWrittenElsewhere(int slot, int rate) {
    if (panel_.panelProfile() == slot) {
        panel_.setReportRate(rate);
        view_.setReportRateChecked(rate);
    }
}

void MainWindowController::refreshGKeys() {
    keyMap_.refreshGKeys();
}

KeyAssignmentSnapshot MainWindowController::keyAssignmentSnapshot(
    const KeyAssignmentRequest& request) {
    std::lock_guard lock(session_.settings().mutex());
    return quillmar::keyAssignmentSnapshot(session_.settings().content(), session_.activeProfile(),
                                           request.keyIndex);
}

std::optional<KeyAssignmentSnapshot> MainWindowController::installKeyAssignment(
    const KeyAssignmentRequest& request, KeyAssignmentCommit commit) {
    // One step of the undo history, named by the key; a commit of the macro list alone is named
    // by the list. A commit that changed nothing adds no step and leaves Apply as it was.
    const EditStep step = commit.storesRecord()
                              ? EditStep{EditKind::KeyAssignment, request.controlId}
                              : EditStep{EditKind::Macros, 0};
    bool installed = false;
    activity_.edit(step, [&](ImageContent& content) {
        installed = quillmar::installKeyAssignment(
            std::move(commit),
            {std::span(content.image).subspan(kRecordsOffset), content.macros, content.sideTexts});
        return installed;
    });
    if (!installed) {
        return std::nullopt;
    }
    KeyAssignmentSnapshot after;
    {
        std::lock_guard lock(session_.settings().mutex());
        after = quillmar::keyAssignmentSnapshot(session_.settings().content(),
                                                session_.activeProfile(), request.keyIndex);
    }
    keyMap_.refreshKeyDisplay();
    return after;
}

bool MainWindowController::undo() {
    return takeHistoryStep(&WindowActivity::undo);
}

bool MainWindowController::redo() {
    return takeHistoryStep(&WindowActivity::redo);
}

bool MainWindowController::takeHistoryStep(std::optional<EditStep> (WindowActivity::*step)()) {
    // A key-assignment dialog works on a copy of the image and installs its list over it: the
    // image must not change under it.
    if (view_.keyAssignmentOpenCount() > 0) {
        return false;
    }
    if (!(activity_.*step)()) {
        return false;
    }
    keyMap_.refreshKeyDisplay();
    keyMap_.refreshMarks();
    return true;
}

void MainWindowController::keyboardAttached() {
    profiles_.onProfileRefresh();
    // A keyboard that came is put on the focused application's profile once it was read (a
    // keyboard that changed its profile by itself is left where the user put it).
    session_.worker().submit(
        "focused application", [](std::stop_token) { return 0; },
        [this](int) { focus_.reconsider(); });
}

void MainWindowController::profileChanged() {
    // The keyboard's profile is read again and the image refreshed, so later writes go to the
    // profile the keyboard is on.
    profiles_.onProfileRefresh();
}

void MainWindowController::lightingChanged() {
    profiles_.onLightingChanged();
}

void MainWindowController::noEditableProfile() {
    profiles_.onNoProfile();
}

void MainWindowController::activeProfileRead(int profile) {
    view_.showNotice(profile >= 3, {});
    view_.repaint();
}

int MainWindowController::activeProfile() const {
    return session_.activeProfile();
}

bool MainWindowController::switchMustWait() const {
    // A switch drops the edits or asks about them; with a key dialog open it is refused.
    return activity_.settingsDirty() || view_.keyAssignmentOpenCount() > 0 ||
           view_.profileManagerHasChanges();
}

void MainWindowController::switchProfile(int profile) {
    profiles_.onProfileButton(profile);
}

void MainWindowController::showSwitchWaiting(const std::string&, int profile) {
    note_.show(StatusEvent::FocusSwitchWaiting, profile);
}

void MainWindowController::selectActiveProfile(std::function<void(bool selected)> done) {
    profiles_.selectProfile(session_.activeProfile(), std::move(done));
}

void MainWindowController::showKeyAssignments() {
    keyMap_.refreshKeyDisplay();
}

void MainWindowController::showReportRate(int rate) {
    view_.setReportRateChecked(rate);
}

}  // namespace quillmar
