// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/hid/hidraw_backend.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "device/hid/hidraw_connection.h"
#include "device/hid/hidraw_path.h"
#include "device/hid/udev_hotplug.h"
#include "device/hid/udev_rule_hint.h"
#include "device/keyboard_models.h"
#include "device/report_descriptor.h"

namespace quillmar {
namespace {

int openFlags(const HidOpenOptions& options) {
    // Overlapped or not, transfers wait with poll(); hidraw has no share modes, so exclusive has
    // nothing to map to.
    int access = O_PATH;  // no access: enough to see that the node is there
    // Read only gives O_RDONLY and write only O_WRONLY; neither keeps O_PATH.
    if (options.readAccess && options.writeAccess) {
        access = O_RDWR;
    } else if (options.readAccess) {
        access = O_RDONLY;
    } else if (options.writeAccess) {
        access = O_WRONLY;
    }
    // Non-blocking, so a transfer never stalls in read or write and waits in poll() instead.
    return access | O_NONBLOCK | O_CLOEXEC;
}

std::filesystem::path fromEnvironment(const char* name, const std::filesystem::path& fallback) {
    const char* value = std::getenv(name);
    // A variable that is unset or empty keeps the fallback.
    return value != nullptr && *value != '\0' ? std::filesystem::path(value) : fallback;
}

}  // namespace

HidrawBackend::HidrawBackend(HidrawRoots roots, HidrawNodeOpener opener, HidrawWaits waits,
                             HotplugSourceFactory hotplug)
    : roots_(std::move(roots)),
      opener_(std::move(opener)),
      waits_(std::move(waits)),
      hotplug_(std::move(hotplug)) {
    // Without an injected opener, nodes are opened with ::open.
    if (!opener_) {
        opener_ = [](const std::string& node, int flags) { return ::open(node.c_str(), flags); };
    }
}

std::optional<HidrawBackend::NodeIdentity> HidrawBackend::identityOf(const std::string& node) {
    struct stat info {};
    // A node whose stat fails has no identity; probe() treats that as gone.
    if (::stat(node.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return NodeIdentity{static_cast<unsigned long long>(info.st_dev),
                        static_cast<unsigned long long>(info.st_ino),
                        static_cast<unsigned long long>(info.st_rdev)};
}

void HidrawBackend::remember(const std::string& path, const std::string& node) {
    // The identity is taken outside the lock; a node that cannot be stat'ed drops the old entry,
    // so probe() no longer compares against a stale identity.
    const auto identity = identityOf(node);
    std::lock_guard lock(mutex_);
    if (identity) {
        identities_[path] = *identity;
    } else {
        identities_.erase(path);
    }
}

void HidrawBackend::setOpenError(std::string text) {
    std::lock_guard lock(mutex_);
    lastOpenError_ = std::move(text);
}

std::string HidrawBackend::lastOpenError() const {
    std::lock_guard lock(mutex_);
    return lastOpenError_;
}

bool HidrawBackend::listPaths(std::vector<std::string>& paths) {
    paths.clear();
    const auto entries = listHidrawEntries(roots_.sysfs);
    // False only when the hidraw entries cannot be listed; unreadable single nodes do not fail the
    // listing.
    if (!entries) {
        return false;
    }
    for (const std::string& name : *entries) {
        const auto node = readHidrawNode(roots_.sysfs, roots_.dev, name);
        const auto descriptor = node ? parseReportDescriptor(node->reportDescriptor) : std::nullopt;
        if (!descriptor) {
            paths.emplace_back();  // a node we can't read: an empty slot
            continue;
        }
        // One path per top-level collection: a node with three collections gives paths with
        // indices 0, 1 and 2.
        for (std::size_t i = 0; i < descriptor->collections.size(); ++i) {
            paths.push_back(makeHidrawPath(node->deviceNode, node->attributes.vendorId,
                                           node->attributes.productId, i));
        }
    }
    return true;
}

// The sysfs entry whose DEVNAME is this node; its own name usually matches the node's.
std::optional<HidrawNodeInfo> HidrawBackend::findNode(const std::string& deviceNode) const {
    // For "/dev/hidraw3" the entry "hidraw3" is tried first; only when its DEVNAME differs are all
    // entries searched.
    const std::string guess = std::filesystem::path(deviceNode).filename().string();
    if (auto node = readHidrawNode(roots_.sysfs, roots_.dev, guess);
        node && node->deviceNode == deviceNode) {
        return node;
    }
    const auto entries = listHidrawEntries(roots_.sysfs);
    if (!entries) {
        return std::nullopt;
    }
    for (const std::string& name : *entries) {
        if (auto node = readHidrawNode(roots_.sysfs, roots_.dev, name);
            node && node->deviceNode == deviceNode) {
            return node;
        }
    }
    return std::nullopt;
}

std::unique_ptr<HidConnection> HidrawBackend::open(const std::string& path,
                                                   const HidOpenOptions& options) {
    // Cleared first, so a hint from an earlier failed open never outlives it.
    setOpenError({});
    const auto parts = parseHidrawPath(path);
    if (!parts) {
        return nullptr;
    }
    auto node = findNode(parts->deviceNode);
    if (!node) {
        return nullptr;  // gone since it was listed
    }
    // Another device may have taken the node's name since the path was listed.
    if (makeHidrawPath(node->deviceNode, node->attributes.vendorId, node->attributes.productId,
                       parts->collectionIndex) != path) {
        return nullptr;
    }
    // The descriptor is parsed again from the node as found now; an index beyond its collections
    // fails.
    auto descriptor = parseReportDescriptor(node->reportDescriptor);
    if (!descriptor || parts->collectionIndex >= descriptor->collections.size()) {
        return nullptr;
    }
    UniqueFd device(opener_(node->deviceNode, openFlags(options)));
    if (!device.valid()) {
        const int error = errno;
        // Only a permission error on a known keyboard model leaves a udev rule hint; every other
        // failure leaves the error text empty.
        if ((error == EACCES || error == EPERM) &&
            findKeyboardModel(node->attributes.vendorId, node->attributes.productId)) {
            setOpenError(udevRuleHint(node->deviceNode, node->attributes.vendorId,
                                      node->attributes.productId));
        }
        return nullptr;
    }
    // Each connection gets its own stop eventfd, so its waiting transfers can be ended.
    UniqueFd stop(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!stop.valid()) {
        return nullptr;
    }
    // The identity is recorded only once the node is open, for probe() to compare later.
    remember(path, node->deviceNode);

    HidrawConnectionSetup setup;
    setup.device = std::move(device);
    setup.stop = std::move(stop);
    setup.attributes = node->attributes;
    setup.reportDescriptor = std::move(node->reportDescriptor);
    setup.collectionIndex = parts->collectionIndex;
    // The connection sees only the report IDs of its own collection.
    setup.reportIds = descriptor->collections[parts->collectionIndex].reportIds;
    setup.numberedReports = descriptor->usesReportIds;
    setup.waits = waits_;
    return std::make_unique<HidrawConnection>(std::move(setup));
}

bool HidrawBackend::probe(const std::string& path) {
    const auto parts = parseHidrawPath(path);
    if (!parts) {
        return false;
    }
    const auto identity = identityOf(parts->deviceNode);
    if (!identity) {
        return false;
    }
    std::lock_guard lock(mutex_);
    const auto known = identities_.find(path);
    // A path never opened counts as present; one whose node now has a different device, inode or
    // device number counts as gone.
    return known == identities_.end() || known->second == *identity;
}

std::unique_ptr<HotplugEvents> HidrawBackend::watchHotplug() {
    // Without a factory there are no hotplug events, and the watch falls back to timed scans.
    return hotplug_ ? hotplug_() : nullptr;
}

std::unique_ptr<HidBackend> makeHidrawBackend(HidrawRoots roots) {
    // A variable that is set counts here even when empty, though fromEnvironment then keeps the
    // default root; either way udev hotplug is left off.
    const bool preparedTree = std::getenv("QUILLMAR_SYSFS_ROOT") != nullptr ||
                              std::getenv("QUILLMAR_DEV_ROOT") != nullptr;
    roots.sysfs = fromEnvironment("QUILLMAR_SYSFS_ROOT", roots.sysfs);
    roots.dev = fromEnvironment("QUILLMAR_DEV_ROOT", roots.dev);
    HotplugSourceFactory hotplug;
    // Hotplug comes from udev only for the real tree and only when udev runs.
    if (!preparedTree && udevRuns()) {
        hotplug = [] { return makeUdevHotplugEvents(); };
    }
    return std::make_unique<HidrawBackend>(std::move(roots), HidrawNodeOpener{}, HidrawWaits{},
                                           std::move(hotplug));
}

}  // namespace quillmar
