// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/transport.h"

#include <chrono>

namespace quillmar {
namespace {

// A keyboard that keeps sending can't hold the drain for ever.
constexpr int kMaxDrainedReports = 64;
// What a group may spend between two attempts beyond their timeouts (building a report, the
// pause before EndConfig) before a shutdown takes it for a group left open.
constexpr int kGroupIdleMarginMs = 1000;

}  // namespace

Transport::Transport(HidDevice& configuration, const std::atomic<bool>& deviceConnected,
                     TransportTimeouts timeouts)
    : configuration_(configuration), deviceConnected_(deviceConnected), timeouts_(timeouts) {}

void Transport::drainWaitingReports() {
    // A reply that came too late for an earlier exchange must not be taken as the answer to the
    // command about to be written.
    Report stale{};
    for (int i = 0; i < kMaxDrainedReports; ++i) {
        if (!configuration_.readReport(stale, nullptr, 0)) {
            break;
        }
    }
}

void Transport::groupBegun() {
    std::lock_guard lock(groupMutex_);
    ++groupDepth_;
    ++activity_;
    groupChanged_.notify_all();
}

void Transport::groupEnded() {
    std::lock_guard lock(groupMutex_);
    if (groupDepth_ > 0) {
        --groupDepth_;
    }
    // The last EndConfig has gone: a stop asked for meanwhile applies now.
    if (groupDepth_ == 0 && stopRequested_) {
        stopping_ = true;
    }
    ++activity_;
    groupChanged_.notify_all();
}

bool Transport::insideGroup() const {
    std::lock_guard lock(groupMutex_);
    return groupDepth_ > 0;
}

void Transport::stop() {
    {
        std::lock_guard lock(groupMutex_);
        stopRequested_ = true;
        if (groupDepth_ > 0) {
            return;  // the group finishes while the keyboard answers
        }
        // The flag first: a transfer that the abort ends finds it set when it looks again.
        stopping_ = true;
        groupChanged_.notify_all();
    }
    configuration_.abortTransfer();
}

void Transport::resume() {
    std::lock_guard lock(groupMutex_);
    stopRequested_ = false;
    stopping_ = false;
}

void Transport::waitForGroupEnd() {
    // Longer than any one attempt: its write, its read and the pause before EndConfig.
    const auto idleLimit =
        std::chrono::milliseconds(timeouts_.writeMs + timeouts_.readMs + kGroupIdleMarginMs);
    std::unique_lock lock(groupMutex_);
    for (;;) {
        if (groupDepth_ == 0 || stopping_) {
            return;
        }
        const unsigned long long seen = activity_;
        const bool moved = groupChanged_.wait_for(
            lock, idleLimit, [&] { return groupDepth_ == 0 || stopping_ || activity_ != seen; });
        if (!moved) {
            // Nothing was sent for longer than an attempt takes: the group was left open by its
            // sender, and nothing more of it will be written.
            stopping_ = true;
            groupChanged_.notify_all();
            return;
        }
    }
}

void Transport::noteActivity() {
    std::lock_guard lock(groupMutex_);
    ++activity_;
    groupChanged_.notify_all();
}

void Transport::giveUpGroup() {
    std::lock_guard lock(groupMutex_);
    stopping_ = true;
    groupChanged_.notify_all();
}

int Transport::exchange(std::span<const std::uint8_t> request, std::span<std::uint8_t> reply,
                        std::size_t& received) {
    received = 0;
    if (!deviceConnected_) {
        return kNoReply;
    }
    const Report frame = frameOf(request);
    for (int attempt = 0; attempt < timeouts_.attempts; ++attempt) {
        if (stopping_) {
            return kNoReply;
        }
        noteActivity();
        std::lock_guard guard(lock());
        drainWaitingReports();
        // The drain may have used up the abort of a stop that came meanwhile: look again before
        // each wait.
        if (stopping_) {
            return kNoReply;
        }
        if (!configuration_.writeReport(frame, nullptr, timeouts_.writeMs)) {
            if (stopRequested_) {
                giveUpGroup();
            }
            return kWriteFailed;
        }
        if (stopping_) {
            return kNoReply;
        }
        if (configuration_.readReport(reply, &received, timeouts_.readMs)) {
            noteActivity();
            return kSuccess;
        }
        // A stop came during a group: a keyboard that does not answer gets no further attempt.
        if (stopRequested_) {
            giveUpGroup();
            return kNoReply;
        }
    }
    return kNoReply;
}

int Transport::sendOnly(std::span<const std::uint8_t> request) {
    if (!deviceConnected_ || stopping_) {
        return kNoReply;
    }
    const Report frame = frameOf(request);
    std::lock_guard guard(lock());
    if (stopping_) {
        return kNoReply;
    }
    return configuration_.writeReport(frame, nullptr, timeouts_.writeMs) ? kSuccess : kNoReply;
}

int replyStatus(std::span<const std::uint8_t, kReportSize> reply) {
    switch (reply[kStatusByte]) {
        case 0xFF:
            return kStatusError;
        case 0xFE:
            return kStatusBusy;
        default:
            return kSuccess;
    }
}

}  // namespace quillmar
