// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The profile manager (button 1005) and the firmware update dialog (command 32780) plugged into
// the main window's dialog factories. One object for the whole run keeps what outlives a dialog:
// the profile manager's rows, the chosen update program, and the completions of their
// keyboard-worker jobs, which also run when the dialog has closed meanwhile (the keyboard in boot
// mode leaves the bus, and the main window cancels its dialogs).
#pragma once

#include "config/prompter.h"
#include "desktop/firmware_update/program_launcher.h"
#include "qt/kit/file_chooser.h"

namespace quillmar {

class CQuillmarDlg;

// What the dialogs use to talk to the user and start programs; none: the desktop's (message
// boxes that don't hold up the caller, QFileDialog, QProcess). Tests give scripted ones, which
// must outlive the window.
struct AuxDialogServices {
    Prompter* prompter = nullptr;
    FileChooser* files = nullptr;
    ProgramLauncher* launcher = nullptr;
};

// Sets the window's profile-manager and firmware-update factories (the key-assignment factory
// stays as it is).
void installAuxDialogs(CQuillmarDlg& window, AuxDialogServices services = {});

}  // namespace quillmar
