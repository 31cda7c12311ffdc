// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/collection_match.h"

#include "device/hid_path.h"

namespace quillmar {

// Looks the pair up from the path string alone, so paths of other devices are passed over before
// any open is tried.
std::optional<KeyboardModel> modelOfPath(std::string_view path) {
    return findKeyboardModel(vendorIdOfPath(path), productIdOfPath(path));
}

std::optional<KeyboardModel> acceptedModel(const HidDevice& device, std::uint16_t usagePage,
                                           std::uint16_t usage) {
    // The pair is checked again from the opened device's attributes, and both the usage page and
    // the usage must match, so another collection of the same keyboard is rejected.
    const std::optional<KeyboardModel> model =
        findKeyboardModel(device.attributes().vendorId, device.attributes().productId);
    if (!model || device.capabilities().usagePage != usagePage ||
        device.capabilities().usage != usage) {
        return std::nullopt;
    }
    return model;
}

std::optional<KeyboardModel> openKeyboardCollection(HidDevice& device, std::uint16_t usagePage,
                                                    std::uint16_t usage,
                                                    const HidOpenOptions& options, bool* listed) {
    const bool enumerated = device.enumerate();
    // Written even when enumeration fails, so a caller can tell a failed listing from a list that
    // holds no keyboard.
    if (listed) {
        *listed = enumerated;
    }
    if (!enumerated) {
        return std::nullopt;
    }
    std::optional<KeyboardModel> found;
    // The loop ends at the first accepted model; a path whose pair is not supported is never
    // opened.
    for (std::size_t slot = 0; slot < device.pathCount() && !found; ++slot) {
        // An empty slot is skipped, not taken as the end of the list.
        const std::optional<std::string> path = device.nextPath();
        if (!path || !modelOfPath(*path)) {
            continue;
        }
        if (device.open(*path, options.readAccess, options.writeAccess, options.overlapped,
                        options.exclusive)) {
            found = acceptedModel(device, usagePage, usage);
        }
        // Closes after a failed open or a rejected collection, so the device stays open only on
        // the path whose model is returned.
        if (!found) {
            device.close();
        }
    }
    device.freePathList();
    return found;
}

}  // namespace quillmar
