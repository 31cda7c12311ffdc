// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The prompter of the benchmarks: it shows nothing, answers No and chooses no file.
#pragma once

#include "config/prompter.h"

namespace quillmar {

class NoPrompter : public Prompter {
public:
    void inform(const std::string&, bool) override {}
    bool askYesNo(const std::string&) override { return false; }
    std::optional<std::filesystem::path> chooseFileToOpen(const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> chooseFileToSave(const std::string&,
                                                          const std::string&) override {
        return std::nullopt;
    }
};

}  // namespace quillmar
