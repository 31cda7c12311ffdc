// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/firmware_update/firmware_update_controller.h"

#include <utility>

namespace quillmar {

FirmwareUpdateController::FirmwareUpdateController(DesktopSession& session, Prompter& prompter,
                                                   ProgramLauncher& launcher,
                                                   std::function<FirmwareUpdateView*()> openView)
    : session_(session), launcher_(launcher), update_(prompter), openView_(std::move(openView)) {}

void FirmwareUpdateController::startUpdate(const LaunchRequest& request) {
    // The completion holds a shared_ptr to the controller, so it can run after the dialog is gone;
    // the controller must itself be owned by a shared_ptr for shared_from_this to work. The
    // request is copied in.
    auto finish = [self = shared_from_this(), request](int bootModeResult) {
        const UpdateFinish finished =
            self->update_.finishUpdate(bootModeResult, request, self->launcher_);
        // The view is fetched when the job completes, not captured, since the dialog may have
        // closed meanwhile.
        if (FirmwareUpdateView* open = self->openView_()) {
            open->updateFinished(finished);
        }
        // The order matters: the dialog learns the outcome first and may close, then the listener,
        // then the started message, which would vanish with the dialog if shown sooner.
        if (self->handOff_) {
            self->handOff_(finished.started);
        }
        if (finished.started) {
            self->update_.tellStarted();  // after the dialog closed, so the message stays
        }
    };
    KeyboardProfiles* keyboard = session_.keyboard();
    // With no keyboard, or when submit returns 0 and queues nothing, the completion runs at once
    // with 0, so finishUpdate still clears pending_ and reports the boot error.
    if (keyboard == nullptr ||
        session_.worker().submit(
            "boot mode",
            [&access = keyboard->access()](std::stop_token) { return enterBootMode(access); },
            finish) == 0) {
        finish(0);
    }
}

void FirmwareUpdateController::backup(const std::filesystem::path& file) {
    auto finish = [self = shared_from_this()](int result) {
        self->update_.backupDone(result);
        if (FirmwareUpdateView* open = self->openView_()) {
            open->backupFinished();
        }
    };
    ProfileStore* store = session_.store();
    // Likewise for backup: no store or a job not queued ends in backupDone(0) and its error
    // message.
    if (store == nullptr ||
        session_.worker().submit(
            "backup",
            [store, file](std::stop_token) { return backupKeyboardConfiguration(*store, file); },
            finish) == 0) {
        finish(0);
    }
}

}  // namespace quillmar
