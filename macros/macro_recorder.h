// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The macro recorder: turns the key-assignment dialog's own key events into the rows of the
// selected macro while a recording runs. Times come from a 64-bit monotonic millisecond clock
// that the caller reads (QElapsedTimer in the dialog, a counter in tests).
//
// For each key event while recording:
//   - no key and media keys are passed on (not swallowed, not recorded);
//   - auto-repeated events (presses alone, or release and press pairs as X11 reports them) and
//     presses of a key already held down are swallowed without being recorded: holding a key
//     records one press;
//   - every other event is swallowed and recorded after the selected row, with the time since the
//     last recorded event, rounded to the keyboard's 10 ms steps and at most 40950 ms as the
//     keyboard plays it (50 ms for every action when delays are not recorded), given to the row
//     above it (macros/macro_action_edit.h);
//   - the release-only keys (Print Screen, Sys Req and the two Korean language keys), whose press
//     the desktop may never report, are recorded on their release as a press 2 ms before the
//     release; a press that does arrive is swallowed, so every desktop records the same rows.
// More than 4000 rows: further actions are dropped without a message.
//
// When the dialog loses the keyboard (another window is activated) the releases of the keys held
// down never arrive: each held key is recorded as released at that moment and forgotten, so the
// macro leaves no key held and a key pressed again after coming back is recorded.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "keys/dialog_key_event.h"
#include "macros/macro_action_edit.h"

namespace quillmar {

struct RecordOutcome {
    bool consumed = false;  // the dialog swallows the event
    int added = 0;          // rows added

    bool operator==(const RecordOutcome&) const = default;
};

class MacroRecorder {
public:
    // The clock starts: the first recorded action is timed from now.
    void start(std::uint64_t nowMs);
    void stop();
    bool recording() const { return recording_; }

    // One key event; `rows` and `selectedRow` are the action list of the selected macro and its
    // selection, which follows every added row.
    RecordOutcome onKeyEvent(const DialogKeyEvent& event, std::uint64_t nowMs, bool recordDelays,
                             MacroActionRows& rows, std::optional<std::size_t>& selectedRow);

    // The dialog lost the keyboard: releases of the held keys are recorded now (see above).
    RecordOutcome focusLost(std::uint64_t nowMs, bool recordDelays, MacroActionRows& rows,
                            std::optional<std::size_t>& selectedRow);

private:
    int record(MacroActionRows& rows, std::optional<std::size_t>& selectedRow,
               const MacroAction& action, bool recordDelays);

    bool recording_ = false;
    std::uint64_t lastEventMs_ = 0;
    std::bitset<kKeyIndexCount> held_;
};

// The time between two clock readings in ms, as a row keeps it: 0 when the clock went back, the
// largest 32-bit value when longer.
std::uint32_t recordedDelay(std::uint64_t fromMs, std::uint64_t toMs);

}  // namespace quillmar
