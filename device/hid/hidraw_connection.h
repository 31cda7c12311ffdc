// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One open top-level collection of a hidraw node. Transfers wait with poll() on the node and on
// an eventfd that stop() signals, so another thread can end a transfer that waits.
#pragma once

#include <poll.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "device/hid/unique_fd.h"
#include "device/hid_backend.h"

namespace quillmar {

// How a transfer waits: poll(2) for readiness and a millisecond clock that counts the timeout
// down across repeated polls. The program uses poll(2) and the steady clock; tests replace them
// to see the bounds a transfer asks for without spending them.
struct HidrawWaits {
    std::function<int(pollfd* fds, nfds_t count, int timeoutMs)> poll = ::poll;
    std::function<long long()> nowMs = steadyMilliseconds;

    static long long steadyMilliseconds();
};

struct HidrawConnectionSetup {
    UniqueFd device;  // the node, opened non-blocking
    UniqueFd stop;    // an eventfd, non-blocking
    HidAttributes attributes;
    std::vector<std::uint8_t> reportDescriptor;
    std::size_t collectionIndex = 0;
    std::vector<std::uint8_t> reportIds;  // of the collection
    bool numberedReports = false;         // the descriptor uses report ids
    HidrawWaits waits;
};

class HidrawConnection final : public HidConnection {
public:
    explicit HidrawConnection(HidrawConnectionSetup setup);

    HidAttributes attributes() const override { return setup_.attributes; }
    std::vector<std::uint8_t> reportDescriptor() const override { return setup_.reportDescriptor; }
    std::size_t collectionIndex() const override { return setup_.collectionIndex; }

    bool read(std::span<std::uint8_t> buffer, std::size_t& transferred, int timeoutMs) override;
    bool write(std::span<const std::uint8_t> report, std::size_t& transferred,
               int timeoutMs) override;
    void stop() override;

private:
    enum class Wait { Ready, Stopped, TimedOut, Failed };
    Wait waitFor(short events, int timeoutMs, long long startMs);
    bool belongsHere(std::uint8_t reportId) const;

    HidrawConnectionSetup setup_;
    bool isSocket_ = false;
    std::vector<std::uint8_t> received_;  // one report as the node gives it, plus room for an id
};

}  // namespace quillmar
