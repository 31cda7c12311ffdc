// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Sends 64-byte command reports to the configuration collection and reads their replies, with
// the write timeout, read timeout and retry rule of the keyboard protocol.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>

#include "device/command_report.h"
#include "device/command_result.h"
#include "device/hid_device.h"

namespace quillmar {

// How long one attempt may take and how many attempts an exchange makes. The defaults are the
// keyboard protocol's; tests and tools pass their own.
struct TransportTimeouts {
    int writeMs = 1000;
    int readMs = 300;
    int attempts = 4;

    bool operator==(const TransportTimeouts&) const = default;
};

class Transport {
public:
    Transport(HidDevice& configuration, const std::atomic<bool>& deviceConnected,
              TransportTimeouts timeouts = {});

    // Writes the request's 64-byte frame and reads one reply of reply.size() bytes, writing again
    // before each new read, at most `attempts` times. kSuccess, kNoReply or kWriteFailed.
    int exchange(std::span<const std::uint8_t> request, std::span<std::uint8_t> reply,
                 std::size_t& received);
    // Writes the request's frame and reads nothing: kSuccess when written, kNoReply otherwise.
    int sendOnly(std::span<const std::uint8_t> request);

    // Command groups: the command set tells where each group (BeginConfig ... EndConfig) begins
    // and ends, so that a stop never leaves the keyboard in configuration mode with half a
    // table written. Groups may nest; a group counts from its BeginConfig, whatever its result,
    // to its EndConfig.
    void groupBegun();
    void groupEnded();
    bool insideGroup() const;

    // Shutdown, safe from any thread, in force until resume().
    // - Outside a group the command sequence that runs ends at its next attempt: every attempt
    //   from now on gives kNoReply without writing, and the transfer that waits is ended.
    // - Inside a group the group goes on while the keyboard answers, so that it ends with its
    //   EndConfig. An attempt that gets no reply (or whose write fails) is not tried again: from
    //   then on nothing more is written. When the outermost group has ended, the stop applies as
    //   outside a group.
    void stop();
    void resume();
    // Nothing more is written: stopped outside a group, or the group was given up.
    bool stopping() const { return stopping_; }
    // stop() was called; a group may still be finishing.
    bool stopRequested() const { return stopRequested_; }
    // After stop(): waits until no group runs any more or nothing more is written. A group that
    // sends nothing for longer than an attempt can take (it was left without its EndConfig) is
    // given up. Returns at once when no group runs.
    void waitForGroupEnd();

    // The lock of this keyboard's configuration collection: one report transfer at a time on
    // it. Its owner also opens and closes the collection under it.
    std::mutex& lock() { return lock_; }

    const TransportTimeouts& timeouts() const { return timeouts_; }

private:
    void drainWaitingReports();
    // An attempt began or ended: a shutdown waiting for the group sees that it still moves.
    void noteActivity();
    // A stop was requested inside a group and the keyboard did not take or answer an attempt.
    void giveUpGroup();

    HidDevice& configuration_;
    const std::atomic<bool>& deviceConnected_;
    TransportTimeouts timeouts_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> stopRequested_{false};
    // Group depth and activity, guarded by groupMutex_; groupChanged_ wakes waitForGroupEnd().
    std::mutex lock_;
    mutable std::mutex groupMutex_;
    std::condition_variable groupChanged_;
    int groupDepth_ = 0;
    unsigned long long activity_ = 0;
};

// The common tail of every command: status 0xFF gives kStatusError, 0xFE kStatusBusy, any other
// value kSuccess.
int replyStatus(std::span<const std::uint8_t, kReportSize> reply);

}  // namespace quillmar
