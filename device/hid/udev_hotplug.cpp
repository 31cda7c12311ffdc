// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/hid/udev_hotplug.h"

#include <libudev.h>

#include <cerrno>
#include <system_error>

#include "device/hid/fd_hotplug_events.h"

namespace quillmar {
namespace {

constexpr int kMostEventsAtOnce = 1000;

struct UdevMonitor {
    udev* context = nullptr;
    udev_monitor* monitor = nullptr;
    UdevMonitor() = default;
    UdevMonitor(const UdevMonitor&) = delete;
    UdevMonitor& operator=(const UdevMonitor&) = delete;
    ~UdevMonitor() {
        if (monitor != nullptr) {
            udev_monitor_unref(monitor);
        }
        if (context != nullptr) {
            udev_unref(context);
        }
    }
};

}  // namespace

bool udevRuns(const std::filesystem::path& runUdev) {
    std::error_code ec;
    return std::filesystem::exists(runUdev / "control", ec);
}

std::unique_ptr<HotplugEvents> makeUdevHotplugEvents() {
    auto udev = std::make_shared<UdevMonitor>();
    udev->context = udev_new();
    if (udev->context == nullptr) {
        return nullptr;
    }
    // "udev": events after udev has run its rules, so permissions are in place.
    udev->monitor = udev_monitor_new_from_netlink(udev->context, "udev");
    if (udev->monitor == nullptr ||
        udev_monitor_filter_add_match_subsystem_devtype(udev->monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(udev->monitor) < 0) {
        return nullptr;
    }
    const int fd = udev_monitor_get_fd(udev->monitor);
    if (fd < 0) {
        return nullptr;
    }
    auto drain = [monitor = udev->monitor] {
        // The socket is non-blocking: take every event that waits. Which device it was does not
        // matter; the watch looks at the devices itself. The bound keeps a socket that never
        // runs dry from holding the thread.
        for (int taken = 0; taken < kMostEventsAtOnce; ++taken) {
            errno = 0;
            if (udev_device* device = udev_monitor_receive_device(monitor); device != nullptr) {
                udev_device_unref(device);
                continue;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                break;  // all taken
            }
            // A message udev did not pass on (0), an interrupted read, or events the kernel
            // dropped (ENOBUFS: the look that follows makes good for them): go on taking.
            if (errno != 0 && errno != EINTR && errno != ENOBUFS) {
                return FdHotplugEvents::Drained::Broken;
            }
        }
        return FdHotplugEvents::Drained::Events;
    };
    return std::make_unique<FdHotplugEvents>(fd, drain, udev);
}

}  // namespace quillmar
