// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's widgets as the window logic sees them (MainWindowView): key looks and marks,
// profile and report-rate buttons, Apply, the busy indicator, the notice, the timers and the
// dialogs. Everything runs on the window thread.
#pragma once

#include <QPixmap>
#include <array>

#include "desktop/main_window/control_availability.h"
#include "desktop/main_window/main_window_view.h"
#include "qt/kit/dialog_runner.h"

namespace quillmar {

class CQuillmarDlg;

class MainWindowWidgets : public MainWindowView {
public:
    MainWindowWidgets(CQuillmarDlg& window, DialogRunner& dialogs);

    // The skin has no place for this control: it stays disabled whatever else happens.
    void markUnplaced(int controlId);
    const ControlAvailability& availability() const { return availability_; }

    // The ten busy pictures "jdt1.bmp" .. "jdt10.bmp".
    void loadBusyFrames();
    int busyFrameShown() const { return busyFrameShown_; }

    void showKeyLooks(const std::vector<KeyLook>& looks) override;
    void showKeyMarks(bool markMode, const std::vector<KeyMark>& marks) override;
    void setSwitchText(const std::string& text) override;
    void showFlip(int flip) override;
    void setProfileChecked(int profile) override;
    void setReportRateChecked(int rate) override;
    void setApplyEnabled(bool enabled) override;
    void showUndoRedo(const std::string& undoText, bool canUndo, const std::string& redoText,
                      bool canRedo) override;
    void setJobControlsEnabled(bool enabled) override;
    void showNotice(bool shown, const std::string& text) override;
    void showStatusNote(const std::string& text, bool failure) override;
    void hideStatusNote() override;
    void showLightingSwitch(bool shown) override;
    void showBusyFrame(int frame) override;
    void hideBusy() override;
    void startTimer(int timerId, int periodMs) override;
    void killTimer(int timerId) override;
    void openKeyAssignment(const KeyAssignmentRequest& request) override;
    int keyAssignmentOpenCount() const override;
    bool profileManagerHasChanges() const override;
    void profileManagerShowProfile(int profile) override;
    void repaint() override;

private:
    void setChecked(int id, bool checked);
    // Every control the availability rules decide, enabled or disabled as they say.
    void showAvailability();

    CQuillmarDlg& window_;
    DialogRunner& dialogs_;
    ControlAvailability availability_;
    std::array<QPixmap, 10> busyFrames_;
    int busyFrameShown_ = -1;
};

}  // namespace quillmar
