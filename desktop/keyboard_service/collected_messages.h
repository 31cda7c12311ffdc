// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The prompter of the service's jobs: nobody sits in front of a D-Bus call, so what a job would
// show in a message box is kept for the call's error reply, and a question is answered No.
#pragma once

#include <mutex>
#include <string>

#include "config/prompter.h"

namespace quillmar {

class CollectedMessages : public Prompter {
public:
    void inform(const std::string& text, bool /*topmost*/ = false) override {
        std::lock_guard lock(mutex_);
        messages_ += (messages_.empty() ? "" : " ") + text;
    }
    bool askYesNo(const std::string& /*text*/) override { return false; }
    std::optional<std::filesystem::path> chooseFileToOpen(const std::string& /*filter*/) override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> chooseFileToSave(
        const std::string& /*filter*/, const std::string& /*defaultName*/) override {
        return std::nullopt;
    }
    // Every message so far, in order, one after the other.
    std::string text() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }

private:
    mutable std::mutex mutex_;
    std::string messages_;
};

}  // namespace quillmar
