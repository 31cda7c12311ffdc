// Sends 64-byte command reports to the configuration collection and reads their replies, with
// the write timeout, read timeout and retry rule of the keyboard protocol.
#pragma once

#include <atomic>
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

    // Shutdown: the command sequence that runs ends at its next attempt. Every attempt from now
    // on gives kNoReply without writing, and the transfer that waits is ended, until resume().
    // Safe from any thread.
    void stop();
    void resume();
    bool stopping() const { return stopping_; }

    // The process-wide transport lock: one report transfer at a time on the configuration
    // collection. The device watch also opens and closes the collection under it.
    static std::mutex& lock();

    const TransportTimeouts& timeouts() const { return timeouts_; }

private:
    void drainWaitingReports();

    HidDevice& configuration_;
    const std::atomic<bool>& deviceConnected_;
    TransportTimeouts timeouts_;
    std::atomic<bool> stopping_{false};
};

// The common tail of every command: status 0xFF gives kStatusError, 0xFE kStatusBusy, any other
// value kSuccess.
int replyStatus(std::span<const std::uint8_t, kReportSize> reply);

}  // namespace quillmar
