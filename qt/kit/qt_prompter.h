// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The message boxes and file choices of the program, on Qt: QMessageBox (OK only, or Yes/No with
// No preselected) and QFileDialog.
#pragma once

#include <QWidget>

#include "config/prompter.h"

namespace quillmar {

class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}

    void inform(const std::string& text, bool topmost = false) override;
    bool askYesNo(const std::string& text) override;
    Answer askYesNoCancel(const std::string& text) override;
    std::optional<std::filesystem::path> chooseFileToOpen(const std::string& filter) override;
    std::optional<std::filesystem::path> chooseFileToSave(const std::string& filter,
                                                          const std::string& defaultName) override;

private:
    QWidget* parent_;
};

}  // namespace quillmar
