// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The dialogs the main window opens, as hooks the dialog windows plug into. Each factory makes
// the dialog; the main window runs it through its DialogRunner under the class name below, so the
// open-counters, the cancellation on WM_MAIN_DETACHED and at shutdown, and the language
// forwarding apply to it. An empty factory means the dialog does not exist yet: its command then
// does nothing visible.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "desktop/main_window/key_click.h"

namespace quillmar {

inline constexpr const char* kKeyAssignmentDialog = "Quillmar_DlgComposite";
inline constexpr const char* kProfileManagerDialog = "CQuillmar_DlgProfile";
inline constexpr const char* kFirmwareUpdateDialog = "CQuillmar_DlgUpdate";
inline constexpr const char* kApplicationProfilesDialog = "ApplicationProfilesDialog";

// What the main window asks of an open profile manager.
class ProfileManagerWindow {
public:
    virtual ~ProfileManagerWindow() = default;
    // Its Apply is enabled.
    virtual bool hasUnappliedChanges() const = 0;
    // After a profile switch: check the entry of the profile and disable Apply.
    virtual void showActiveProfile(int profile) = 0;
};

struct MainWindowDialogFactories {
    // The composite key-assignment dialog for one key (key index, layer 0, the clicked button's
    // id, macro-only flag). It works on a snapshot of the key and hands its commit back to the
    // main window's controller (MainWindowController::installKeyAssignment), which installs it
    // under the image lock, marks the edit unapplied and redisplays the keys.
    std::function<std::unique_ptr<QDialog>(const KeyAssignmentRequest& request, QWidget* parent)>
        keyAssignment;
    // The profile manager (button 1005); implements ProfileManagerWindow.
    std::function<std::unique_ptr<QDialog>(QWidget* parent)> profileManager;
    // The firmware update dialog (command 32780).
    std::function<std::unique_ptr<QDialog>(QWidget* parent)> firmwareUpdate;
    // The "Application profiles" dialog (Button Menu 1139); the program sets it (app/).
    std::function<std::unique_ptr<QDialog>(QWidget* parent)> applicationProfiles;
};

}  // namespace quillmar
