// The Prompter of keyboard-worker jobs: a job never waits for the user, so its messages are
// posted to the window thread (MainWindowLink::showMessage) and it goes on. It asks nothing: a
// question gets "No" and a file choice gets none, so jobs are written to need neither.
#pragma once

#include "device/main_window_link.h"
#include "config/prompter.h"

namespace quillmar {

class LinkPrompter : public Prompter {
public:
    explicit LinkPrompter(MainWindowLink& window) : window_(window) {}

    void inform(const std::string& text, bool /*topmost*/) override { window_.showMessage(text); }
    bool askYesNo(const std::string& /*text*/) override { return false; }
    std::optional<std::filesystem::path> chooseFileToOpen(const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> chooseFileToSave(const std::string&,
                                                          const std::string&) override {
        return std::nullopt;
    }

private:
    MainWindowLink& window_;
};

}  // namespace quillmar
