// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Message boxes and file choices, as the core asks for them. The Qt windows implement it with
// QMessageBox and QFileDialog; tests script the answers.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quillmar {

class Prompter {
public:
    virtual ~Prompter() = default;
    // An OK-only message box.
    virtual void inform(const std::string& text, bool topmost = false) = 0;
    // A Yes/No question with No preselected; true for Yes.
    virtual bool askYesNo(const std::string& text) = 0;
    enum class Answer { Yes, No, Cancel };
    // A Yes/No/Cancel question with Cancel preselected. A prompter that can't offer Cancel asks
    // Yes/No.
    virtual Answer askYesNoCancel(const std::string& text) {
        return askYesNo(text) ? Answer::Yes : Answer::No;
    }
    // File dialogs with a filter such as "Profile files (*.fwc)"; nothing when cancelled.
    virtual std::optional<std::filesystem::path> chooseFileToOpen(const std::string& filter) = 0;
    virtual std::optional<std::filesystem::path> chooseFileToSave(
        const std::string& filter, const std::string& defaultName) = 0;
};

}  // namespace quillmar
