// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's views as the benchmarks need them: they show nothing, so a benchmark times
// the window's logic and the keyboard alone (bench/no_prompter.h answers its questions).
#pragma once

#include "bench/no_prompter.h"
#include "desktop/lighting_panel/lighting_panel_view.h"
#include "desktop/main_window/main_window_view.h"

namespace quillmar {

class NoView : public MainWindowView {
public:
    void showKeyLooks(const std::vector<KeyLook>&) override {}
    void showKeyMarks(bool, const std::vector<KeyMark>&) override {}
    void setSwitchText(const std::string&) override {}
    void showFlip(int) override {}
    void setProfileChecked(int) override {}
    void setReportRateChecked(int) override {}
    void setApplyEnabled(bool) override {}
    void showUndoRedo(const std::string&, bool, const std::string&, bool) override {}
    void setJobControlsEnabled(bool) override {}
    void showNotice(bool, const std::string&) override {}
    void showLightingSwitch(bool) override {}
    void showStatusNote(const std::string&, bool) override {}
    void hideStatusNote() override {}
    void showBusyFrame(int) override {}
    void hideBusy() override {}
    void startTimer(int, int) override {}
    void killTimer(int) override {}
    void openKeyAssignment(const KeyAssignmentRequest&) override {}
    int keyAssignmentOpenCount() const override { return 0; }
    bool profileManagerHasChanges() const override { return false; }
    void profileManagerShowProfile(int) override {}
    void repaint() override {}
};

class NoPanelView : public LightingPanelView {
public:
    void showPanel(const LightingView&) override {}
    void showKeyFrames(std::span<const KeyFrame>) override {}
    void clearKeyMarks() override {}
    void setPreviewTimer(bool) override {}
};

}  // namespace quillmar
