// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What Undo and Redo are called in the window's menu, in the current language: "Undo assignment
// of C", "Redo mark of Caps Lock", "Undo Restore defaults"; "Undo" alone when there is nothing
// to undo. Menu texts, with their "&" mnemonic.
#pragma once

#include <optional>
#include <string>

#include "desktop/session/edit_history.h"

namespace quillmar {

// "assignment of C", "macro list change", "mark of C", "Restore defaults".
std::string editStepName(const EditStep& step);
std::string undoMenuText(const std::optional<EditStep>& step);
std::string redoMenuText(const std::optional<EditStep>& step);

}  // namespace quillmar
