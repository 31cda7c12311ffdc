#include "device/transport.h"

namespace quillmar {
namespace {

// A keyboard that keeps sending can't hold the drain for ever.
constexpr int kMaxDrainedReports = 64;

}  // namespace

Transport::Transport(HidDevice& configuration, const std::atomic<bool>& deviceConnected,
                     TransportTimeouts timeouts)
    : configuration_(configuration), deviceConnected_(deviceConnected), timeouts_(timeouts) {}

std::mutex& Transport::lock() {
    static std::mutex transportLock;
    return transportLock;
}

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

void Transport::stop() {
    // The flag first: a transfer that the abort ends finds it set when it looks again.
    stopping_ = true;
    configuration_.abortTransfer();
}

void Transport::resume() {
    stopping_ = false;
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
        std::lock_guard guard(lock());
        drainWaitingReports();
        // The drain may have used up the abort of a stop that came meanwhile: look again before
        // each wait.
        if (stopping_) {
            return kNoReply;
        }
        if (!configuration_.writeReport(frame, nullptr, timeouts_.writeMs)) {
            return kWriteFailed;
        }
        if (stopping_) {
            return kNoReply;
        }
        if (configuration_.readReport(reply, &received, timeouts_.readMs)) {
            return kSuccess;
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
