// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/hid_device.h"

#include <utility>

namespace quillmar {

HidDevice::HidDevice(HidBackend& backend) : backend_(backend) {}

// The connection is stopped and the interface state cleared before the path list is dropped; the
// two are independent, so either order leaves nothing behind.
HidDevice::~HidDevice() {
    close();
    freePathList();
}

bool HidDevice::enumerate() {
    std::vector<std::string> found;
    // When listing fails, the old list is discarded too, so nextPath() gives nothing until a later
    // enumerate() succeeds.
    if (!backend_.listPaths(found)) {
        freePathList();
        return false;
    }
    // The stored list is replaced only after the backend listed successfully, and the cursor
    // restarts at the first path.
    paths_ = std::move(found);
    pathCount_ = paths_.size();
    cursor_ = 0;
    haveList_ = true;
    return true;
}

std::optional<std::string> HidDevice::nextPath() {
    if (!haveList_ || cursor_ >= pathCount_) {
        return std::nullopt;
    }
    const std::string& path = paths_[cursor_++];
    // The cursor has already moved past the empty slot, so the next call goes on with the
    // following path: with paths {"a", "", "b"} three calls give "a", nothing, "b". A caller that
    // stops at the first nothing never sees "b".
    if (path.empty()) {
        return std::nullopt;
    }
    return path;
}

void HidDevice::freePathList() {
    paths_.clear();
    pathCount_ = 0;
    cursor_ = 0;
    haveList_ = false;
}

std::shared_ptr<HidConnection> HidDevice::connection() const {
    // Hands out a copy of the shared pointer taken under the lock, so the caller's reference
    // outlives a concurrent close().
    std::lock_guard lock(connectionMutex_);
    return connection_;
}

bool HidDevice::isOpen() const {
    return connection() != nullptr;
}

void HidDevice::close() {
    std::shared_ptr<HidConnection> old;
    {
        std::lock_guard lock(connectionMutex_);
        // The pointer is moved out under the lock and stopped outside it, so stop() never runs
        // while other threads wait on the mutex; a transfer that still holds its own reference
        // keeps the connection alive until it returns.
        old = std::move(connection_);
    }
    if (old) {
        old->stop();
    }
    inputReport_.clear();
    inputItems_.clear();
    collection_ = {};
}

void HidDevice::abortTransfer() {
    // Unlike close(), connection_ stays set, so isOpen() remains true after the abort.
    if (const std::shared_ptr<HidConnection> link = connection()) {
        link->stop();
    }
}

bool HidDevice::open(const std::string& path, bool readAccess, bool writeAccess, bool overlapped,
                     bool exclusive) {
    // Options and path are stored even when the open below fails, so probe() then checks the path
    // tried last.
    close();
    options_ = {readAccess, writeAccess, overlapped, exclusive};
    devicePath_ = path;

    std::unique_ptr<HidConnection> opened = backend_.open(path, options_);
    if (!opened) {
        return false;
    }
    const std::optional<HidReportDescriptor> descriptor =
        parseReportDescriptor(opened->reportDescriptor());
    // An index outside the parsed collections also fails; `opened` is destroyed on return, so the
    // device stays closed.
    if (!descriptor || opened->collectionIndex() >= descriptor->collections.size()) {
        return false;
    }
    attributes_ = opened->attributes();
    collection_ = descriptor->collections[opened->collectionIndex()];
    caps_ = collection_.capabilities();
    inputReport_.assign(caps_.inputReportByteLength, 0);
    inputItems_ = buildInputDataItems(collection_);

    // The connection is published last, under the lock, so isOpen() turns true only after
    // attributes, capabilities and input items are all set.
    std::lock_guard lock(connectionMutex_);
    connection_ = std::move(opened);
    return true;
}

bool HidDevice::readReport(std::span<std::uint8_t> buffer, std::size_t* transferred,
                           int timeoutMs) {
    std::size_t count = 0;
    const std::shared_ptr<HidConnection> link = connection();
    // Short-circuits: no backend call when closed or opened without read access; count is reported
    // only on success.
    const bool ok = link && options_.readAccess && link->read(buffer, count, timeoutMs);
    if (transferred) {
        *transferred = ok ? count : 0;
    }
    return ok;
}

bool HidDevice::writeReport(std::span<const std::uint8_t> buffer, std::size_t* transferred,
                            int timeoutMs) {
    std::size_t count = 0;
    const std::shared_ptr<HidConnection> link = connection();
    const bool ok = link && options_.writeAccess && link->write(buffer, count, timeoutMs);
    if (transferred) {
        *transferred = ok ? count : 0;
    }
    return ok;
}

bool HidDevice::unpackInputReport(std::span<const std::uint8_t> report) {
    // The qualified name calls the free decoder, not this member, which would recurse.
    return quillmar::unpackInputReport(collection_, report, inputItems_);
}

bool HidDevice::probe() const {
    // Before any open() the path is empty, and the backend is not asked.
    return !devicePath_.empty() && backend_.probe(devicePath_);
}

}  // namespace quillmar
