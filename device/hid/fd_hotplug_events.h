// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Hotplug events that arrive on a file descriptor: it becomes readable when something happened,
// and `drain` takes everything that is waiting on it. The udev monitor is one; tests put a pipe
// behind it (a fake monitor). A stop request ends the wait through an eventfd of its own.
#pragma once

#include <functional>
#include <memory>

#include "device/hid/unique_fd.h"
#include "device/hotplug_events.h"

namespace quillmar {

class FdHotplugEvents final : public HotplugEvents {
public:
    // What `drain` found: the events were taken (or some were lost: look again all the same), or
    // the source broke.
    enum class Drained { Events, Broken };
    using Drain = std::function<Drained()>;

    // fd: readable when events wait, non-blocking. keepAlive holds what fd belongs to.
    FdHotplugEvents(int fd, Drain drain, std::shared_ptr<void> keepAlive = {});
    // An invalid source (its stop eventfd could not be made) fails at its first wait.
    Wake wait(std::stop_token stop) override;

private:
    int fd_;
    Drain drain_;
    std::shared_ptr<void> keepAlive_;
    UniqueFd stop_;
};

}  // namespace quillmar
