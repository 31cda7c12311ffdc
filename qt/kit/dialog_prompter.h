// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The messages of the profile manager and the firmware update dialog. Many of them are shown by
// the completion of a keyboard-worker job, which must not wait for the user, so a message box is
// opened and the caller goes on; it is modal to the window in front (the open dialog, else the
// main window). Questions and file choices are the QtPrompter's.
#pragma once

#include <QPointer>
#include <QWidget>

#include "qt/kit/qt_prompter.h"

namespace quillmar {

class DialogPrompter final : public QtPrompter {
public:
    // `fallback` owns the boxes when no modal window is in front.
    explicit DialogPrompter(QWidget* fallback) : QtPrompter(fallback), fallback_(fallback) {}

    void inform(const std::string& text, bool topmost = false) override;

private:
    QPointer<QWidget> fallback_;
};

}  // namespace quillmar
