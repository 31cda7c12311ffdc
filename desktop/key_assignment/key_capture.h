// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Key capture of the key-assignment dialog's single-key page: which key events the page takes as
// the key to assign, and which it swallows. The dialog sees only its own key events (no global
// grab), so keys the desktop keeps for itself never arrive; the page's key list offers them.
//
//   - no key (a key without a scan code) and media keys: passed on, neither taken nor swallowed,
//     so the media keys keep working;
//   - every other event is swallowed, so Tab, Enter, Esc and mnemonics do not act while the
//     page captures;
//   - the first press of a key is taken; auto-repeated events (presses alone, or release and
//     press pairs as X11 reports them), presses of a key already held and releases change
//     nothing;
//   - Print Screen is taken on any of its events: the desktop often reports only its release.
#pragma once

#include <bitset>

#include "keys/dialog_key_event.h"
#include "keys/key_code.h"

namespace quillmar {

struct CaptureDecision {
    bool consumed = false;      // the dialog swallows the event
    KeyCode captured = kNoKey;  // the key taken; no key when nothing was taken

    bool operator==(const CaptureDecision&) const = default;
};

class KeyCaptureFilter {
public:
    CaptureDecision onKeyEvent(const DialogKeyEvent& event);

    // Forgets the keys held down: when the page is left, the dialog loses the focus (a release
    // may then never arrive) or closes.
    void reset() { held_.reset(); }

private:
    std::bitset<kKeyIndexCount> held_;
};

}  // namespace quillmar
