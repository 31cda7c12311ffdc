// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The core's messages on a command line: every message goes to standard error, nothing is asked.
// A question gets its preselected answer (No) and a file choice is cancelled, so the core never
// waits for a user who is not there.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "config/prompter.h"

namespace quillmar {

class CliPrompter : public Prompter {
public:
    explicit CliPrompter(std::ostream& out);

    void inform(const std::string& text, bool topmost = false) override;
    bool askYesNo(const std::string& text) override;
    std::optional<std::filesystem::path> chooseFileToOpen(const std::string& filter) override;
    std::optional<std::filesystem::path> chooseFileToSave(const std::string& filter,
                                                          const std::string& defaultName) override;

    // Every message shown so far.
    const std::vector<std::string>& messages() const { return messages_; }

private:
    std::ostream& out_;
    std::vector<std::string> messages_;
};

}  // namespace quillmar
