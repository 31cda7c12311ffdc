// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The firmware update dialog's controller: the update model for the whole run (the chosen
// program outlives the dialog), and Update's boot mode and Backup as jobs of the session's
// keyboard worker. Their completions run even when the dialog has closed meanwhile (the keyboard
// in boot mode leaves the bus, and the main window cancels its dialogs): the keyboard waits in
// boot mode for its program. An open dialog is told how they went.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "config/prompter.h"
#include "desktop/firmware_update/firmware_update.h"
#include "desktop/firmware_update/program_launcher.h"
#include "desktop/session/desktop_session.h"

namespace quillmar {

class FirmwareUpdateView {
public:
    virtual void updateFinished(const UpdateFinish& finished) = 0;
    virtual void backupFinished() = 0;

protected:
    ~FirmwareUpdateView() = default;
};

class FirmwareUpdateController : public std::enable_shared_from_this<FirmwareUpdateController> {
public:
    // openView: the dialog while it is open, else null.
    FirmwareUpdateController(DesktopSession& session, Prompter& prompter, ProgramLauncher& launcher,
                             std::function<FirmwareUpdateView*()> openView);

    FirmwareUpdate& model() { return update_; }

    // Update, once the program was found fit to start: boot mode, then the program.
    void startUpdate(const LaunchRequest& request);
    // Backup of the keyboard's configuration to file.
    void backup(const std::filesystem::path& file);
    // Told after every Update whether the update program was started (the keyboard handed off
    // to it) or not (no boot mode, or the program did not start): the main window's note.
    void setHandOffListener(std::function<void(bool started)> listener) {
        handOff_ = std::move(listener);
    }

private:
    DesktopSession& session_;
    ProgramLauncher& launcher_;
    FirmwareUpdate update_;
    std::function<FirmwareUpdateView*()> openView_;
    std::function<void(bool started)> handOff_;
};

}  // namespace quillmar
