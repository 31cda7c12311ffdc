// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/cli_prompter.h"

namespace quillmar {

CliPrompter::CliPrompter(std::ostream& out) : out_(out) {}

// Each message is kept in messages_ and written with the tool's prefix. The flush makes it appear
// before any later output.
void CliPrompter::inform(const std::string& text, bool /*topmost*/) {
    messages_.push_back(text);
    out_ << "quillmar-cli: " << text << '\n' << std::flush;
}

// Never waits for input: the question is printed with its answer and returns false, as if No was
// chosen.
bool CliPrompter::askYesNo(const std::string& text) {
    messages_.push_back(text);
    out_ << "quillmar-cli: " << text << " (answered No)\n" << std::flush;
    return false;
}

// Both file choices return nothing, as a cancelled dialog would.
std::optional<std::filesystem::path> CliPrompter::chooseFileToOpen(const std::string& /*filter*/) {
    return std::nullopt;
}

std::optional<std::filesystem::path> CliPrompter::chooseFileToSave(
    const std::string& /*filter*/, const std::string& /*defaultName*/) {
    return std::nullopt;
}

}  // namespace quillmar
