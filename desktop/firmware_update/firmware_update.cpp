// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/firmware_update/firmware_update.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "config/language.h"

namespace quillmar {

UpdateProgramCheck checkUpdateProgram(const std::filesystem::path& path) {
    // An empty path is reported as NoPath before any filesystem call.
    if (path.empty()) {
        return {UpdateProgramProblem::NoPath, {}};
    }
    std::error_code ec;
    // The error_code form of absolute() turns a failure into Missing instead of an exception.
    std::filesystem::path program = path.is_absolute() ? path : std::filesystem::absolute(path, ec);
    if (ec) {
        return {UpdateProgramProblem::Missing, {}};
    }
    // lexically_normal drops "." and ".." segments without touching the filesystem; the path
    // checked below is the same one put in the request.
    program = program.lexically_normal();
    struct stat info {};
    // stat follows symbolic links: a link to a regular file passes, a dangling link is Missing.
    if (::stat(program.c_str(), &info) != 0) {
        return {UpdateProgramProblem::Missing, {}};
    }
    if (!S_ISREG(info.st_mode)) {
        return {UpdateProgramProblem::NotRegularFile, {}};
    }
    // AT_EACCESS tests execute permission with the effective ids rather than the real ones.
    if (::faccessat(AT_FDCWD, program.c_str(), X_OK, AT_EACCESS) != 0) {
        return {UpdateProgramProblem::NotExecutable, {}};
    }
    std::filesystem::path folder = program.parent_path();
    // The program's folder goes into the request with it.
    return {UpdateProgramProblem::None, {std::move(program), std::move(folder)}};
}

std::filesystem::path packageFolder(const std::filesystem::path& programFolder) {
    return programFolder / "Package";
}

int enterBootMode(KeyboardAccess& keyboard) {
    return keyboard.commands().EnterBootMode();
}

int backupKeyboardConfiguration(ProfileStore& store, const std::filesystem::path& file) {
    return store.backupKeyboardToFile(file);
}

void FirmwareUpdate::choose(const std::optional<std::filesystem::path>& chosen) {
    path_ = chosen.value_or(std::filesystem::path{});
}

std::optional<LaunchRequest> FirmwareUpdate::beginUpdate() {
    // pending_ blocks a second update while a boot-mode job is outstanding; only finishUpdate
    // clears it.
    if (pending_) {
        return std::nullopt;
    }
    UpdateProgramCheck check = checkUpdateProgram(path_);
    if (check.problem != UpdateProgramProblem::None) {
        prompter_.inform(text("UPDATE_FILE_ERROR"));
        return std::nullopt;
    }
    // The keyboard stops working as a keyboard until the update program is done with it.
    if (!prompter_.askYesNo(text("UPDATE_BOOT_WARNING"))) {
        return std::nullopt;
    }
    // Set only after Yes; a No leaves pending_ false and the chosen path kept.
    pending_ = true;
    return std::move(check.request);
}

UpdateFinish FirmwareUpdate::finishUpdate(int bootModeResult, const LaunchRequest& request,
                                          ProgramLauncher& launcher) {
    pending_ = false;
    UpdateFinish finish;
    // Only 1 counts as boot mode entered; 0 or any other value reports the boot error and keeps
    // the path for another try.
    if (bootModeResult != 1) {
        prompter_.inform(text("UPDATE_BOOT_ERROR"));
        return finish;
    }
    finish.bootModeEntered = true;
    // The choice is forgotten before the start, so a failed start also clears it.
    path_.clear();
    const LaunchResult launched = launcher.startDetached(request);
    if (!launched.started) {
        std::string message = text("UPDATE_RUN_ERROR");
        // The reason goes on a line of its own, and only when the launcher gave one.
        if (!launched.reason.empty()) {
            message += "\n" + launched.reason;
        }
        prompter_.inform(message);
        return finish;
    }
    finish.started = true;
    finish.closeDialog = true;
    return finish;
}

void FirmwareUpdate::tellStarted() {
    prompter_.inform(text("UPDATE_STARTED"));
}

std::filesystem::path FirmwareUpdate::backupTarget(std::filesystem::path chosen) {
    // Only a name without an extension gets ".fwc": "backup" becomes "backup.fwc", "backup.bin"
    // stays, and an empty choice stays empty.
    if (!chosen.empty() && !chosen.has_extension()) {
        chosen += ".fwc";
    }
    return chosen;
}

bool FirmwareUpdate::backupDone(int result) {
    // Any non-zero result counts as written.
    const bool written = result != 0;
    prompter_.inform(text(written ? "UPDATE_BACKUP_OK" : "UPDATE_BACKUP_ERROR"));
    return written;
}

}  // namespace quillmar
