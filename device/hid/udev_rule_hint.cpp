// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/hid/udev_rule_hint.h"

#include <cstdio>

namespace quillmar {

std::string udevRuleHint(const std::string& deviceNode, std::uint16_t vendorId,
                         std::uint16_t productId) {
    // %04x zero-pads each id, so vendor 0x1 reads 0001. The nine characters and the NUL fit in 16.
    char ids[16];
    std::snprintf(ids, sizeof ids, "%04x:%04x", static_cast<unsigned>(vendorId),
                  static_cast<unsigned>(productId));
    return "no permission to open " + deviceNode + " (keyboard " + ids +
           "); install the udev rule: " + kUdevRuleInstallCommand +
           " (run in the source folder), then unplug and plug in the keyboard";
}

}  // namespace quillmar
