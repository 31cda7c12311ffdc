// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The platform side of HID access. HidDevice runs the same logic over any backend: hidraw on a
// real machine, the simulated keyboard everywhere else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "device/hid_types.h"
#include "device/hotplug_events.h"

namespace quillmar {

// How HidDevice::open asks for an interface.
struct HidOpenOptions {
    bool readAccess = false;
    bool writeAccess = false;
    bool overlapped = false;
    bool exclusive = false;  // share for reading only
};

// Wait without a time limit.
inline constexpr int kHidInfinite = -1;

// One open interface: one top-level collection of one device node.
class HidConnection {
public:
    virtual ~HidConnection() = default;

    virtual HidAttributes attributes() const = 0;
    // The whole report descriptor of the node, and which of its top-level collections (in
    // descriptor order) this connection stands for.
    virtual std::vector<std::uint8_t> reportDescriptor() const = 0;
    virtual std::size_t collectionIndex() const = 0;

    // Reads the next input report of this collection into buffer, its report id byte first (a 0
    // byte first when the device numbers no reports, as on the HID class driver). timeoutMs is
    // kHidInfinite or a bound in milliseconds. False on timeout, stop or error, with 0 transferred.
    virtual bool read(std::span<std::uint8_t> buffer, std::size_t& transferred, int timeoutMs) = 0;
    // Writes one output report (report id first, 0 for an unnumbered report). False on timeout,
    // stop or error.
    virtual bool write(std::span<const std::uint8_t> report, std::size_t& transferred,
                       int timeoutMs) = 0;
    // Ends the read or write that is waiting, from any thread; with none waiting, the next one
    // ends at once. The request is cleared by the transfer it ends.
    virtual void stop() = 0;
};

class HidBackend {
public:
    virtual ~HidBackend() = default;

    // Every HID interface path present now, in a stable order. A slot that could not be read is
    // an empty string. False when the listing itself failed.
    virtual bool listPaths(std::vector<std::string>& paths) = 0;
    // Opens the interface; null when it can't be opened.
    virtual std::unique_ptr<HidConnection> open(const std::string& path,
                                                const HidOpenOptions& options) = 0;
    // The presence probe: the interface at path is still there and is the same device.
    virtual bool probe(const std::string& path) = 0;
    // Why the last open failed, for the user ("" when there is nothing to add).
    virtual std::string lastOpenError() const { return {}; }
    // A new source of hotplug events, which reports everything from the moment it is made; none
    // when this backend or this machine has no such events (the caller then scans on a timer).
    virtual std::unique_ptr<HotplugEvents> watchHotplug() { return nullptr; }
};

}  // namespace quillmar
