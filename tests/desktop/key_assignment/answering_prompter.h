// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A prompter that answers the questions it is asked from a script and keeps every text it showed.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "config/prompter.h"

namespace quillmar::testing {

class AnsweringPrompter : public Prompter {
public:
    void inform(const std::string& text, bool) override { messages.push_back(text); }
    bool askYesNo(const std::string& text) override {
        questions.push_back(text);
        if (answers.empty()) {
            return false;  // No is preselected
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<std::filesystem::path> chooseFileToOpen(const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> chooseFileToSave(const std::string&,
                                                          const std::string&) override {
        return std::nullopt;
    }

    std::deque<bool> answers;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
};

}  // namespace quillmar::testing
