// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The text that tells the user how to get access to the keyboard's hidraw nodes.
#pragma once

#include <cstdint>
#include <string>

namespace quillmar {

inline constexpr const char* kUdevRuleInstallCommand =
    "sudo install -m 0644 packaging/udev/70-quillmar.rules /etc/udev/rules.d/ && "
    "sudo udevadm control --reload-rules && sudo udevadm trigger --subsystem-match=hidraw";

// "no permission to open <node> (keyboard vvvv:pppp); install the udev rule: <command>"
std::string udevRuleHint(const std::string& deviceNode, std::uint16_t vendorId,
                         std::uint16_t productId);

}  // namespace quillmar
