// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A prompter whose OK-only messages are shown once the event loop is back, not while the caller
// runs. The action list's cell editor stores a delay while the view is closing the editor; a
// message box opened right there would take the focus from the editor and close it a second time.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "config/prompter.h"

namespace quillmar {

class DeferredInformPrompter : public Prompter {
public:
    // `target` shows the messages; nothing is shown once `context` is gone.
    DeferredInformPrompter(Prompter& target, QObject& context)
        : target_(target), context_(&context) {}

    void inform(const std::string& text, bool topmost = false) override {
        if (context_.isNull()) {
            return;
        }
        Prompter* target = &target_;
        QTimer::singleShot(0, context_.data(),
                           [target, text, topmost] { target->inform(text, topmost); });
    }
    bool askYesNo(const std::string& text) override { return target_.askYesNo(text); }
    std::optional<std::filesystem::path> chooseFileToOpen(const std::string& filter) override {
        return target_.chooseFileToOpen(filter);
    }
    std::optional<std::filesystem::path> chooseFileToSave(const std::string& filter,
                                                          const std::string& name) override {
        return target_.chooseFileToSave(filter, name);
    }

private:
    Prompter& target_;
    QPointer<QObject> context_;
};

}  // namespace quillmar
