// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/main_window/key_map_logic.h"

#include "config/language.h"
#include "desktop/key_assignment/key_assignment.h"
#include "desktop/main_window/flip_setting.h"
#include "desktop/main_window/key_display.h"

namespace quillmar {

KeyMapLogic::KeyMapLogic(WindowContext& context, AppProfileStore profileStrings)
    : context_(context), profileStrings_(std::move(profileStrings)) {}

void KeyMapLogic::refreshKeyDisplay() {
    std::vector<KeyLook> looks;
    {
        std::lock_guard lock(context_.settings.mutex());
        looks = keyDisplay(context_.settings.content(), context_.activeProfile());
    }
    context_.view.showKeyLooks(looks);
    applyFlip();
}

void KeyMapLogic::refreshGKeys() {
    std::vector<KeyLook> looks;
    {
        std::lock_guard lock(context_.settings.mutex());
        looks = gKeyDisplay(context_.settings.content(), context_.activeProfile());
    }
    context_.view.showKeyLooks(looks);
}

void KeyMapLogic::refreshMarks() {
    std::vector<KeyMark> marks;
    {
        std::lock_guard lock(context_.settings.mutex());
        marks = keyMarks(context_.settings.content(), context_.activeProfile());
    }
    context_.view.showKeyMarks(markMode(), marks);
}

void KeyMapLogic::setMarkMode(bool on) {
    markMode_ = on;
    context_.view.setSwitchText(text(on ? "MAIN_SWITCH_COLOR_TEXT" : "MAIN_SWITCH_FUNCTION_TEXT"));
    refreshMarks();
}

void KeyMapLogic::onKeyClick(int controlId) {
    const KeyClickDecision decision =
        decideKeyClick(controlId, context_.lighting.lightingOn(), markMode());
    switch (decision.action) {
        case KeyClickDecision::Action::PaintKey:
            context_.lighting.paintKey(controlId);
            break;
        case KeyClickDecision::Action::ToggleMark: {
            // An edit of a stand-in image could never be applied.
            if (context_.connected() && context_.imageIsStandIn()) {
                context_.offerReadAgain({});
                break;
            }
            std::optional<bool> marked;
            context_.activity.edit(
                {EditKind::Mark, decision.request.controlId}, [&](ImageContent& content) {
                    marked = toggleMark(content, context_.activeProfile(), decision.markSlot);
                    return marked.has_value();
                });
            if (marked) {
                context_.view.showKeyMarks(true, {{decision.request.controlId, *marked}});
            }
            break;
        }
        case KeyClickDecision::Action::OpenAssignment:
            // The dialog edits the image; not while a job may copy or replace it, and not while
            // the image is only a stand-in for the keyboard's (no edit of it could be applied).
            if (context_.activity.busy()) {
                break;
            }
            if (context_.connected() && context_.imageIsStandIn()) {
                context_.offerReadAgain({});
                break;
            }
            // The keyboard is on no editable profile: nothing could be stored, so the reason is
            // shown instead of a dialog that can change nothing.
            if (context_.activeProfile() > 2) {
                context_.view.showNotice(true, text("MAIN_NO_PROFILE_NOTICE"));
                context_.prompter.inform(text(kNoProfileReasonKey));
                break;
            }
            context_.view.openKeyAssignment(decision.request);
            break;
        case KeyClickDecision::Action::Nothing:
            break;
    }
}

void KeyMapLogic::onFlip() {
    flip_ = toggleFlip(profileStrings_);
    context_.view.showFlip(flip_);
}

void KeyMapLogic::applyFlip() {
    flip_ = readFlip(profileStrings_);
    context_.view.showFlip(flip_);
}

}  // namespace quillmar
