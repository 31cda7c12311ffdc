// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Word from the system that HID devices came, went or changed, so the device threads look at the
// devices only then instead of on a timer: an idle program with the keyboard attached wakes up
// for nothing. A backend gives each waiting thread a source of its own (HidBackend::
// watchHotplug); a backend that gives none leaves the threads scanning on their timer.
#pragma once

#include <stop_token>

namespace quillmar {

class HotplugEvents {
public:
    enum class Wake {
        Changed,  // a device was added, removed or changed: look again
        Stopped,  // the stop request ended the wait
        Failed,   // the source can tell no more; the caller goes back to its timer
    };

    virtual ~HotplugEvents() = default;

    // Waits until something happened since the source was made or since the last Changed, or
    // until stop is requested.
    virtual Wake wait(std::stop_token stop) = 0;
};

}  // namespace quillmar
