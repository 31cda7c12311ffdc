// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A sysfs tree and a /dev folder made up by a test, laid out as the kernel lays out the hidraw
// class, with each device node backed by a SOCK_SEQPACKET socket pair (one report per packet).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "device/hid/hidraw_backend.h"
#include "device/hid/unique_fd.h"

namespace quillmar::test_hidraw {

struct FakeNodeSetup {
    int number = 0;     // hidrawN
    std::string hidId;  // HID_ID of the HID device, e.g. "0003:0000320F:0000505B"
    std::vector<std::uint8_t> descriptor;
    std::string bcdDevice;  // written to the USB device when not empty
};

class FakeHidrawTree {
public:
    FakeHidrawTree();
    ~FakeHidrawTree();
    FakeHidrawTree(const FakeHidrawTree&) = delete;
    FakeHidrawTree& operator=(const FakeHidrawTree&) = delete;

    HidrawRoots roots() const { return {root_ / "sys", root_ / "dev"}; }
    const std::filesystem::path& root() const { return root_; }
    std::string nodePath(int number) const;
    std::filesystem::path hidDevicePath(int number) const;
    std::filesystem::path classEntry(int number) const;

    void addNode(const FakeNodeSetup& setup);
    // Unplugging: the class entry and the device node go.
    void removeNode(int number);
    // The node is made again in place: same name, another file.
    void replaceNodeFile(int number);
    void denyAccess(int number) { denied_.insert(nodePath(number)); }

    HidrawNodeOpener opener();
    // The keyboard's side of a node's socket pair.
    int peer(int number) const;
    // Closes the keyboard's side, as when the keyboard goes away.
    void closePeer(int number);

    HidrawBackend backend(HidrawWaits waits = {}, HotplugSourceFactory hotplug = {}) {
        return HidrawBackend(roots(), opener(), std::move(waits), std::move(hotplug));
    }

private:
    struct Pair {
        UniqueFd host;  // handed (duplicated) to the backend
        UniqueFd device;
    };
    std::filesystem::path root_;
    std::map<std::string, Pair> pairs_;
    std::set<std::string> denied_;
};

// A stand-in for udev's monitor: each source it makes reads a pipe of its own through
// FdHotplugEvents, as the program reads udev's socket. announce() tells every source that a
// device came or went; breakDown() closes the pipes, as a socket that fails.
class FakeMonitor {
public:
    FakeMonitor() = default;
    FakeMonitor(const FakeMonitor&) = delete;
    FakeMonitor& operator=(const FakeMonitor&) = delete;

    HotplugSourceFactory factory();
    void announce();
    void breakDown();
    int sources() const;

private:
    mutable std::mutex mutex_;
    std::vector<UniqueFd> writers_;
};

}  // namespace quillmar::test_hidraw
