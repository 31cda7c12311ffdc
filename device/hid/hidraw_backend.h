// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The HID backend of a Linux machine: interfaces are the top-level collections of the hidraw
// nodes that sysfs lists, with paths as hidraw_path.h describes them.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device/hid/hidraw_connection.h"
#include "device/hid/sysfs_hidraw.h"
#include "device/hid_backend.h"

namespace quillmar {

struct HidrawRoots {
    std::filesystem::path sysfs = "/sys";
    std::filesystem::path dev = "/dev";
};

// Opens a device node with open(2) flags: an fd, or -1 with errno set. Tests put socket pairs
// behind it; the default is open(2) itself.
using HidrawNodeOpener = std::function<int(const std::string& node, int flags)>;

// Makes a source of hotplug events for a device thread (the udev monitor on a real machine, a
// fake monitor in tests); none, or a factory that gives null, leaves the threads on their timer.
using HotplugSourceFactory = std::function<std::unique_ptr<HotplugEvents>()>;

class HidrawBackend final : public HidBackend {
public:
    // waits: how the transfers of the connections it opens wait (poll(2) and the steady clock).
    explicit HidrawBackend(HidrawRoots roots = {}, HidrawNodeOpener opener = {},
                           HidrawWaits waits = {}, HotplugSourceFactory hotplug = {});

    bool listPaths(std::vector<std::string>& paths) override;
    std::unique_ptr<HidConnection> open(const std::string& path,
                                        const HidOpenOptions& options) override;
    bool probe(const std::string& path) override;
    std::string lastOpenError() const override;
    std::unique_ptr<HotplugEvents> watchHotplug() override;

private:
    // What makes a node the same device: a node made again after a re-plug differs.
    struct NodeIdentity {
        unsigned long long device = 0;
        unsigned long long inode = 0;
        unsigned long long rdev = 0;
        bool operator==(const NodeIdentity&) const = default;
    };
    static std::optional<NodeIdentity> identityOf(const std::string& node);
    std::optional<HidrawNodeInfo> findNode(const std::string& deviceNode) const;
    // Notes which node a path was opened on. Kept per path, so that opening another collection
    // of a node made again does not make an older connection's probe pass.
    void remember(const std::string& path, const std::string& node);
    void setOpenError(std::string text);

    HidrawRoots roots_;
    HidrawNodeOpener opener_;
    HidrawWaits waits_;
    HotplugSourceFactory hotplug_;
    mutable std::mutex mutex_;  // HidDevice objects on several threads share one backend
    std::map<std::string, NodeIdentity> identities_;  // by path, as of its last open
    std::string lastOpenError_;
};

// The backend for this machine, with udev's hotplug events when udev runs here.
// QUILLMAR_SYSFS_ROOT and QUILLMAR_DEV_ROOT, when set, replace the given roots, so tools and tests
// can point it at a prepared tree (whose devices udev knows nothing of: no hotplug events then).
std::unique_ptr<HidBackend> makeHidrawBackend(HidrawRoots roots = {});

}  // namespace quillmar
