// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One HID interface: enumeration of the interfaces present, open with chosen access, attributes
// and capabilities, timed report transfers that another thread can abort, and decoding of input
// reports into data items. The platform work is done by a HidBackend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/hid_backend.h"
#include "device/hid_types.h"
#include "device/report_descriptor.h"

namespace quillmar {

class HidDevice {
public:
    explicit HidDevice(HidBackend& backend);
    ~HidDevice();
    HidDevice(const HidDevice&) = delete;
    HidDevice& operator=(const HidDevice&) = delete;

    // Rebuilds the path list and resets the cursor. False when the interfaces can't be listed.
    bool enumerate();
    // The path at the cursor, advancing it; nothing when the list is absent, the cursor is at the
    // end, or the slot is empty.
    std::optional<std::string> nextPath();
    void freePathList();
    std::size_t pathCount() const { return pathCount_; }

    // Closes first, then opens path; true when attributes and capabilities are known.
    bool open(const std::string& path, bool readAccess, bool writeAccess, bool overlapped,
              bool exclusive);
    // Aborts a transfer in progress in another thread, then releases everything of the interface.
    // Only the thread that owns the object may close it.
    void close();
    // Ends the read or write waiting on the open interface (or the next one, when none waits);
    // safe from any thread, the object stays open.
    void abortTransfer();
    bool isOpen() const;

    // One report transfer bounded by timeoutMs (kHidInfinite: no bound). False on timeout, stop,
    // error or a closed device; transferred (when given) is the byte count, 0 on failure.
    bool readReport(std::span<std::uint8_t> buffer, std::size_t* transferred, int timeoutMs);
    bool writeReport(std::span<const std::uint8_t> buffer, std::size_t* transferred, int timeoutMs);

    // Decodes one input report into the input data items.
    bool unpackInputReport(std::span<const std::uint8_t> report);

    // The presence probe of the interface opened last: still there and the same device.
    bool probe() const;

    const std::string& devicePath() const { return devicePath_; }
    const HidAttributes& attributes() const { return attributes_; }
    const HidCaps& capabilities() const { return caps_; }
    const std::vector<HidDataItem>& inputDataItems() const { return inputItems_; }
    std::vector<std::uint8_t>& inputReportBuffer() { return inputReport_; }
    bool readAccess() const { return options_.readAccess; }
    bool writeAccess() const { return options_.writeAccess; }

private:
    std::shared_ptr<HidConnection> connection() const;

    HidBackend& backend_;
    std::vector<std::string> paths_;
    std::size_t pathCount_ = 0;
    std::size_t cursor_ = 0;
    bool haveList_ = false;

    HidOpenOptions options_;
    std::string devicePath_;
    HidAttributes attributes_;
    HidCaps caps_;
    HidTopLevelCollection collection_;
    std::vector<std::uint8_t> inputReport_;
    std::vector<HidDataItem> inputItems_;

    // Guards only the connection pointer, so that close() from another thread can't pull the
    // connection from under a transfer: the transfer keeps its own reference until it returns.
    mutable std::mutex connectionMutex_;
    std::shared_ptr<HidConnection> connection_;
};

}  // namespace quillmar
