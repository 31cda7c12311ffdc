// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Prompter of keyboard-worker jobs: a job never waits for the user, so its messages are
// handed on (to the views, on the window thread) and it goes on. It asks nothing: a question gets
// "No" and a file choice gets none, so jobs are written to need neither.
#pragma once

#include <functional>
#include <string>

#include "config/prompter.h"

namespace quillmar {

class PostedPrompter : public Prompter {
public:
    explicit PostedPrompter(std::function<void(const std::string&)> post)
        : post_(std::move(post)) {}

    void inform(const std::string& text, bool /*topmost*/) override { post_(text); }
    bool askYesNo(const std::string& /*text*/) override { return false; }
    std::optional<std::filesystem::path> chooseFileToOpen(const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> chooseFileToSave(const std::string&,
                                                          const std::string&) override {
        return std::nullopt;
    }

private:
    std::function<void(const std::string&)> post_;
};

}  // namespace quillmar
