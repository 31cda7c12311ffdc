// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/key_assignment/key_capture.h"

#include "keys/media_keys.h"

namespace quillmar {

CaptureDecision KeyCaptureFilter::onKeyEvent(const DialogKeyEvent& event) {
    const int index = keyIndexOf(event.code);
    if (event.code == kNoKey || isMediaKey(event.code) || index < 0 || index >= kKeyIndexCount) {
        return {};
    }
    const auto slot = static_cast<std::size_t>(index);
    CaptureDecision decision{.consumed = true};
    // Auto-repeat may come as presses alone or as release and press pairs: it changes nothing.
    if (!event.autoRepeat) {
        if (event.release) {
            held_.reset(slot);
        } else if (!held_.test(slot)) {
            held_.set(slot);
            decision.captured = event.code;
        }
    }
    if (event.code == kKeyPrintScreen) {
        decision.captured = event.code;
    }
    return decision;
}

}  // namespace quillmar
