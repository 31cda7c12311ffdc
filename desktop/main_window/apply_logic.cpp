// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/main_window/apply_logic.h"

#include <memory>

#include "config/language.h"
#include "config/text_format.h"
#include "desktop/main_window/key_display.h"
#include "desktop/main_window/report_rate.h"
#include "desktop/session/keyboard_jobs.h"
#include "lighting/parameter_writes.h"

namespace quillmar {

ApplyLogic::ApplyLogic(WindowContext& context, KeyMapLogic& keyMap)
    : context_(context), keyMap_(keyMap) {}

void ApplyLogic::apply(std::function<void(Result)> done) {
    auto finish = [done](Result result) {
        if (done) {
            done(result);
        }
    };
    if (!context_.connected() || !context_.activity.settingsDirty()) {
        finish(Result::NothingToApply);
        return;
    }
    if (context_.imageIsStandIn()) {
        context_.note.show(StatusEvent::ApplyFailed);
        context_.offerReadAgain({});
        finish(Result::Failed);
        return;
    }
    auto outcome = std::make_shared<ApplyOutcome>();
    KeyboardAccess& keyboard = context_.keyboard->access();
    context_.worker.submit(
        "apply",
        [this, outcome, &keyboard](std::stop_token) {
            *outcome =
                applySettings(context_.settings, context_.workingCopy, keyboard, *context_.store,
                              context_.jobPrompter, context_.activity.dirty());
            return outcome->written ? 1 : 0;
        },
        [this, outcome, finish](int) {
            if (outcome->written) {
                context_.activity.applied(outcome->generation);
                context_.note.show(StatusEvent::Applied);
                finish(Result::Written);
                return;
            }
            // The edits stay unapplied, and the user hears why.
            context_.note.show(StatusEvent::ApplyFailed);
            reportFailedWrite(outcome->write);
            finish(Result::Failed);
        });
}

void ApplyLogic::reportFailedWrite(const KeyboardWriteResult& write) {
    if (write.failure == KeyboardWriteFailure::StandInImage) {
        context_.offerReadAgain({});
    } else if (!write.userTold) {
        context_.prompter.inform(
            formatLanguageText(text("MAIN_APPLY_FAILED"), keyboardWriteFailureText(write)));
    }
}

void ApplyLogic::restoreDefaults() {
    const int profile = context_.activeProfile();
    if (!context_.connected() || !isEditableProfile(profile)) {
        return;
    }
    if (context_.imageIsStandIn()) {
        context_.offerReadAgain({});
        return;
    }
    // While the lighting switch is on the profile's lighting (and with its record the report
    // rate) goes back to the defaults too, and the question says so.
    const bool lightingToo = context_.lighting.lightingOn();
    if (!context_.prompter.askYesNo(
            text(lightingToo ? "MAIN_PROMPT_DEFAULT_LIGHTING" : "MAIN_PROMPT_DEFAULT"))) {
        return;
    }
    // One step of the undo history. The question ran a nested event loop: the profile is
    // checked again under the image lock.
    bool editable = false;
    context_.activity.edit({EditKind::RestoreDefaults, 0}, [&](ImageContent& content) {
        editable = resetKeyRecords(content, context_.activeProfile());
        return editable;
    });
    if (!editable) {
        return;
    }
    keyMap_.refreshKeyDisplay();
    keyMap_.refreshMarks();
    // Only what the question named: a switch turned on while it was asked resets nothing more.
    if (lightingToo && context_.lighting.lightingOn()) {
        const int shownRate = context_.panel.reportRate();
        context_.lighting.restoreDefaultLighting();
        // The default record carries a report rate: the buttons show what the keyboard holds
        // once it was written (the old rate when the write failed).
        showKeyboardReportRate(shownRate);
    }
    apply();
}

void ApplyLogic::showKeyboardReportRate(int fallback) {
    const int slot = context_.panel.panelProfile();
    KeyboardAccess& keyboard = context_.keyboard->access();
    auto read = std::make_shared<std::optional<int>>();
    context_.worker.submit(
        "report rate read",
        [&keyboard, slot, read](std::stop_token) {
            *read = readReportRate(keyboard.commands(), slot);
            return read->has_value() ? 1 : 0;
        },
        [this, read, fallback](int) {
            const int rate = read->value_or(fallback);
            context_.panel.setReportRate(rate);
            context_.view.setReportRateChecked(rate);
        });
}

void ApplyLogic::setReportRate(int rate) {
    if (!context_.connected() || rate < 0 || rate > 3) {
        return;
    }
    const int before = context_.panel.reportRate();
    // The buttons keep showing what the keyboard holds until the new rate is written.
    context_.view.setReportRateChecked(before);
    const int slot = context_.panel.panelProfile();
    if (!isEditableProfile(slot)) {
        return;  // no profile is selected on the keyboard: nothing can be changed (the notice)
    }
    KeyboardAccess& keyboard = context_.keyboard->access();
    context_.worker.submit(
        "report rate",
        [&keyboard, slot, rate](std::stop_token) {
            const std::vector<FieldWrite> writes =
                reportRateWrites(static_cast<std::uint8_t>(rate));
            return writeFieldGroup(keyboard.commands(), slot, writes);
        },
        [this, rate, before, slot](int result) {
            const bool written = result == kSuccess;
            if (context_.panel.panelProfile() == slot) {
                context_.panel.setReportRate(written ? rate : before);
                context_.view.setReportRateChecked(written ? rate : before);
            }
            if (!written) {
                context_.prompter.inform(text("MAIN_REPORT_RATE_FAILED"));
            }
        });
}

void ApplyLogic::backup() {
    if (!context_.connected()) {
        return;
    }
    const std::optional<std::filesystem::path> file =
        context_.prompter.chooseFileToSave(profileFileFilter(), "*.fwc");
    if (!file) {
        return;
    }
    context_.worker.submit(
        "backup",
        [this, file = *file](std::stop_token) {
            if (backupToFile(file, *context_.store)) {
                return 1;
            }
            // A backup the user believes made but that is not on disk is worse than none.
            context_.jobPrompter.inform(text("MAIN_BACKUP_ERROR"));
            return 0;
        },
        [this](int written) {
            context_.note.show(written == 1 ? StatusEvent::BackedUp : StatusEvent::BackupFailed);
        });
}

void ApplyLogic::restore() {
    if (!context_.connected()) {
        return;
    }
    const std::optional<std::filesystem::path> file =
        context_.prompter.chooseFileToOpen(profileFileFilter());
    if (!file) {
        return;
    }
    KeyboardAccess& keyboard = context_.keyboard->access();
    auto write = std::make_shared<KeyboardWriteResult>();
    context_.worker.submit(
        "restore",
        [this, file = *file, &keyboard, write](std::stop_token) {
            return static_cast<int>(restoreFromFile(file, context_.settings, context_.workingCopy,
                                                    keyboard, *context_.store, context_.jobPrompter,
                                                    *write));
        },
        [this, write](int outcome) {
            if (outcome == static_cast<int>(RestoreOutcome::Refused)) {
                context_.note.show(StatusEvent::RestoreRefused);
                return;  // the image and the keyboard are as they were
            }
            // The file is now the image; what the keyboard did not take is left to apply.
            const bool notWritten = outcome == static_cast<int>(RestoreOutcome::NotWritten);
            context_.activity.setSettingsDirty(notWritten);
            keyMap_.refreshKeyDisplay();
            keyMap_.refreshMarks();
            context_.note.show(notWritten ? StatusEvent::RestoreNotWritten : StatusEvent::Restored);
            if (notWritten) {
                reportFailedWrite(*write);
            }
        });
}

}  // namespace quillmar
