// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "macros/macro_recorder.h"

#include <limits>

#include "keys/media_keys.h"
#include "keys/release_only_keys.h"
#include "macros/macro_area.h"

namespace quillmar {

namespace {

// The key code of a held-key slot: keyIndexOf backwards.
KeyCode codeOfSlot(std::size_t slot) {
    // Slots below 0x100 go through keyCodeOfIndex. Slots from 0x100 to 0x17F get code slot + 128,
    // for example 0x120 gives 0x1A0. Higher slots get slot + 256, so 0x180 gives 0x280.
    const auto index = static_cast<KeyCode>(slot);
    if (index < 0x100) {
        return keyCodeOfIndex(index);
    }
    return static_cast<KeyCode>(index < 0x180 ? index + 128 : index + 256);
}

}  // namespace

std::uint32_t recordedDelay(std::uint64_t fromMs, std::uint64_t toMs) {
    // A clock that stands still or goes backwards gives a delay of 0 instead of wrapping.
    if (toMs <= fromMs) {
        return 0;
    }
    const std::uint64_t elapsed = toMs - fromMs;
    constexpr std::uint64_t kLargest = std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(elapsed < kLargest ? elapsed : kLargest);
}

void MacroRecorder::start(std::uint64_t nowMs) {
    recording_ = true;
    // The timing base is set to the start time, so the first recorded delay counts from here.
    lastEventMs_ = nowMs;
    held_.reset();
}

void MacroRecorder::stop() {
    recording_ = false;
    // Held keys are forgotten without writing releases; only focusLost writes releases for them.
    held_.reset();
}

int MacroRecorder::record(MacroActionRows& rows, std::optional<std::size_t>& selectedRow,
                          const MacroAction& action, bool recordDelays) {
    MacroAction timed = action;
    // With delays on, the delay is rounded to a 10 ms step and capped, so 1234 ms becomes 1230.
    // With delays off, every action gets kDelayWithoutTiming.
    timed.delay = recordDelays ? playableDelay(action.delay) : kDelayWithoutTiming;
    const auto position = insertRecordedAction(rows, selectedRow, timed);
    // When insertRecordedAction gives no position, nothing is counted and the selection stays
    // where it was.
    if (!position) {
        return 0;
    }
    // Selecting the new row means the next recorded action is inserted relative to it.
    selectedRow = position;
    return 1;
}

RecordOutcome MacroRecorder::onKeyEvent(const DialogKeyEvent& event, std::uint64_t nowMs,
                                        bool recordDelays, MacroActionRows& rows,
                                        std::optional<std::size_t>& selectedRow) {
    const int index = keyIndexOf(event.code);
    // These events are not consumed: recording off, no key, media keys, and codes with no held-key
    // slot.
    if (!recording_ || event.code == kNoKey || isMediaKey(event.code) || index < 0 ||
        index >= kKeyIndexCount) {
        return {};
    }
    const auto slot = static_cast<std::size_t>(index);
    RecordOutcome outcome{.consumed = true};
    const bool releaseOnly = isReleaseOnlyKey(event.code);
    // Auto-repeat may come as presses alone or as release and press pairs: none is recorded.
    if (event.autoRepeat) {
        return outcome;
    }
    if (!event.release) {
        // A repeated press of a held key is dropped. A release-only key records nothing on press,
        // because its press is added when its release comes.
        if (held_.test(slot) || releaseOnly) {
            return outcome;
        }
        held_.set(slot);
    } else {
        held_.reset(slot);
    }
    const std::uint32_t delay = recordedDelay(lastEventMs_, nowMs);
    if (releaseOnly) {
        // A release-only key records a press with kReleaseOnlyPressDelay ahead of its release, so
        // the list holds a matching pair.
        outcome.added += record(rows, selectedRow,
                                {kReleaseOnlyPressDelay, event.code, kMacroPress}, recordDelays);
    }
    outcome.added +=
        record(rows, selectedRow, {delay, event.code, event.release ? kMacroRelease : kMacroPress},
               recordDelays);
    // Only events that reach recording move the timing base, so ignored and auto-repeat events do
    // not shorten the next delay.
    lastEventMs_ = nowMs;
    return outcome;
}

RecordOutcome MacroRecorder::focusLost(std::uint64_t nowMs, bool recordDelays,
                                       MacroActionRows& rows,
                                       std::optional<std::size_t>& selectedRow) {
    RecordOutcome outcome;
    if (!recording_ || held_.none()) {
        return outcome;
    }
    // Held keys are released in slot order. The first release carries the elapsed time, and the
    // later ones get 0, because lastEventMs_ is set to nowMs after each.
    for (std::size_t slot = 0; slot < held_.size(); ++slot) {
        if (!held_.test(slot)) {
            continue;
        }
        const std::uint32_t delay = recordedDelay(lastEventMs_, nowMs);
        outcome.added +=
            record(rows, selectedRow, {delay, codeOfSlot(slot), kMacroRelease}, recordDelays);
        lastEventMs_ = nowMs;
    }
    held_.reset();
    return outcome;
}

}  // namespace quillmar
