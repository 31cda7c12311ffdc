// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Hotplug events of the hidraw class from udev: the kernel tells udev, udev applies its rules
// (the access rule of our keyboards among them) and then tells its listeners, so a node is
// usable by the time its event comes.
#pragma once

#include <filesystem>
#include <memory>

#include "device/hotplug_events.h"

namespace quillmar {

// True when udev runs on this machine: its control socket is in runUdev. Inside many containers
// it does not, and a monitor would never hear anything; the device threads then scan on their
// timer.
bool udevRuns(const std::filesystem::path& runUdev = "/run/udev");

// A monitor of the hidraw class; none when it can't be made.
std::unique_ptr<HotplugEvents> makeUdevHotplugEvents();

}  // namespace quillmar
