// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the firmware update dialog (dialog 149) decides, without its widgets. The dialog shows the
// chosen program (label 1179) and calls these on its buttons; keyboard I/O runs as jobs on the
// main window's keyboard worker.
//
// Update (1147), in this order and no other:
//   1. window thread: beginUpdate() checks the chosen file: it must be an existing regular file
//      we may execute, checked on the very path that will be started. On any problem the
//      message "UPDATE_FILE_ERROR" is shown and nothing reaches the keyboard. Then the user is
//      warned that the keyboard restarts in its boot mode, and only Yes goes on.
//   2. worker: enterBootMode(keyboard) sends the one boot-mode report (no reply is read).
//   3. window thread, in the job's completion: finishUpdate(result, request, launcher). Boot mode
//      not entered: "UPDATE_BOOT_ERROR", the path is kept. Entered: the path is emptied and the
//      program started by its absolute path, no shell, no arguments, its folder as working
//      directory; started: the dialog closes, then "UPDATE_STARTED"; not started:
//      "UPDATE_RUN_ERROR" with the reason.
//      The completion must run even when the dialog was closed meanwhile (the keyboard leaving
//      the bus makes the main window cancel its dialogs): the keyboard waits in boot mode for it.
//
// Backup (1182): the worker runs backupKeyboardConfiguration(store, file) (the keyboard's
// configuration read now, written atomically); the completion calls backupDone(result).
#pragma once

#include <filesystem>
#include <optional>

#include "config/prompter.h"
#include "desktop/firmware_update/program_launcher.h"
#include "device/keyboard_access.h"
#include "store/profile_store.h"

namespace quillmar {

enum class UpdateProgramProblem { None, NoPath, Missing, NotRegularFile, NotExecutable };

struct UpdateProgramCheck {
    UpdateProgramProblem problem = UpdateProgramProblem::NoPath;
    LaunchRequest request;  // set when problem is None
};

// stat() and faccessat(X_OK, effective ids) on the absolute, normalised form of `path` (a
// relative path is taken from the current directory, which the program never changes); both
// follow symbolic links as execve does.
UpdateProgramCheck checkUpdateProgram(const std::filesystem::path& path);

// The folder the Open button's file dialog starts in: the program folder's "Package".
std::filesystem::path packageFolder(const std::filesystem::path& programFolder);

// Worker job: EnterBootMode. 1 when the report was written; 0 when no keyboard is connected or
// the write failed.
int enterBootMode(KeyboardAccess& keyboard);

// Worker job: backupKeyboardToFile of the store. 1 written; 0 failed (an existing file keeps its
// content). Takes no image lock: it reads the keyboard and writes a file, never the image.
int backupKeyboardConfiguration(ProfileStore& store, const std::filesystem::path& file);

struct UpdateFinish {
    bool bootModeEntered = false;
    bool started = false;
    bool closeDialog = false;  // true only when the program started
};

class FirmwareUpdate {
public:
    // One object for the whole run (the main window's): the chosen path outlives the dialog.
    explicit FirmwareUpdate(Prompter& prompter) : prompter_(prompter) {}

    // The chosen update program; empty at start and after Update or Cancel update.
    const std::filesystem::path& path() const { return path_; }
    // Open (1181): the file dialog's choice; nothing (cancelled) forgets an earlier choice.
    void choose(const std::optional<std::filesystem::path>& chosen);
    // Cancel update (1180): forgets the choice; the dialog then closes.
    void cancelUpdate() { path_.clear(); }

    // Update, step 1. Nothing (after the message) when the file is not fit to start, or while an
    // earlier update waits for its boot-mode job. A fit file is not started before the user has
    // been warned that the keyboard restarts in its boot mode ("UPDATE_BOOT_WARNING") and said
    // Yes; No sends nothing and keeps the choice.
    std::optional<LaunchRequest> beginUpdate();
    bool updatePending() const { return pending_; }
    // Update, step 3, with enterBootMode's result and the request beginUpdate gave. A failure is
    // told at once, with its reason; a start is told by tellStarted once the dialog has closed
    // (a message owned by the dialog would go with it).
    UpdateFinish finishUpdate(int bootModeResult, const LaunchRequest& request,
                              ProgramLauncher& launcher);

    // "UPDATE_STARTED": the program runs and the keyboard is in its boot mode.
    void tellStarted();

    // The backup file for the save dialog's choice: ".fwc" added when the name has none.
    static std::filesystem::path backupTarget(std::filesystem::path chosen);
    // Backup's completion: "UPDATE_BACKUP_OK" or "UPDATE_BACKUP_ERROR". True when written.
    bool backupDone(int result);

private:
    Prompter& prompter_;
    std::filesystem::path path_;
    bool pending_ = false;
};

}  // namespace quillmar
