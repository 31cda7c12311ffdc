// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/main_window/edit_step_text.h"

#include "config/language.h"
#include "config/text_format.h"
#include "desktop/main_window/key_map.h"

namespace quillmar {

// Picks the language text for the step's kind. The key-assignment and mark texts take the key
// button's name as their argument, so a step on an id that is no key button gets an empty name
// there.
std::string editStepName(const EditStep& step) {
    switch (step.kind) {
        case EditKind::KeyAssignment:
            return formatLanguageText(text("EDIT_STEP_KEY"), keyButtonName(step.controlId));
        case EditKind::Macros:
            return text("EDIT_STEP_MACROS");
        case EditKind::Mark:
            return formatLanguageText(text("EDIT_STEP_MARK"), keyButtonName(step.controlId));
        case EditKind::RestoreDefaults:
            return text("EDIT_STEP_DEFAULTS");
    }
    // Reached only for a kind value outside the four cases, and gives an empty name.
    return {};
}

// With no step, the menu shows the plain text; with a step, the step's name fills the MENU_UNDO
// text, as redoMenuText does for Redo.
std::string undoMenuText(const std::optional<EditStep>& step) {
    return step ? formatLanguageText(text("MENU_UNDO"), editStepName(*step))
                : text("MENU_UNDO_NONE");
}

std::string redoMenuText(const std::optional<EditStep>& step) {
    return step ? formatLanguageText(text("MENU_REDO"), editStepName(*step))
                : text("MENU_REDO_NONE");
}

}  // namespace quillmar
