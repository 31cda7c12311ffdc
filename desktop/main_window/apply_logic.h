// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Apply 1006 (also OK 1), Restore defaults 1138, the report-rate buttons 1147/1168/1169/1170 and
// the backup and restore of Button Menu 1139. Each keyboard write is one keyboard-worker job.
#pragma once

#include <functional>

#include "desktop/main_window/key_map_logic.h"
#include "desktop/main_window/window_context.h"

namespace quillmar {

class ApplyLogic {
public:
    ApplyLogic(WindowContext& context, KeyMapLogic& keyMap);

    enum class Result { NothingToApply, Written, Failed };
    // Sends the active profile's edits (nothing when there are none). settingsDirty is cleared
    // when they were written and nothing was edited meanwhile. A write that failed keeps the edits
    // unapplied and says why ("MAIN_APPLY_FAILED"); an image that is only a stand-in for the
    // keyboard's (it could not be read) is not written, and the user is offered to read it again.
    void apply(std::function<void(Result)> done = {});
    // Asks "MAIN_PROMPT_DEFAULT"; on Yes the active profile's 114 key records become zeros and
    // are applied at once. While the lighting switch is on it asks
    // "MAIN_PROMPT_DEFAULT_LIGHTING" and resets the profile's lighting record too, which holds
    // the report rate; the report-rate buttons then show what the keyboard reads back. Refused
    // like Apply while the image is a stand-in.
    void restoreDefaults();
    // Report rate 0..3 for the selected profile of the window, written at once. The buttons show
    // the new rate once it was written, the old one when the write failed (the user is told);
    // without an editable profile nothing is written.
    void setReportRate(int rate);
    // 32777 and 32776: the file is chosen here, the work is a job.
    void backup();
    void restore();

private:
    // Reads the report rate of the selected profile back once the jobs before it ran, and shows
    // it (`fallback` when it can't be read).
    void showKeyboardReportRate(int fallback);
    // The message of a write that failed (the read-again offer for a stand-in image).
    void reportFailedWrite(const KeyboardWriteResult& write);

    WindowContext& context_;
    KeyMapLogic& keyMap_;
};

}  // namespace quillmar
