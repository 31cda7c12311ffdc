// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Which HID collections belong to a supported keyboard, and finding the one the program needs.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "device/hid_device.h"
#include "device/keyboard_models.h"

namespace quillmar {

// The vendor and product read from the path are a supported pair; only then is a path opened.
std::optional<KeyboardModel> modelOfPath(std::string_view path);

// After opening: the attributes are a supported pair and the top-level collection is the one
// wanted.
std::optional<KeyboardModel> acceptedModel(const HidDevice& device, std::uint16_t usagePage,
                                           std::uint16_t usage);

// Enumerates and opens each matching path in order until one is accepted; the device stays open
// on it and its model is returned. A rejected or unopenable path is closed and skipped. The path
// list is released before returning. `listed` (when given) tells whether enumeration worked.
std::optional<KeyboardModel> openKeyboardCollection(HidDevice& device, std::uint16_t usagePage,
                                                    std::uint16_t usage,
                                                    const HidOpenOptions& options,
                                                    bool* listed = nullptr);

// The options the program opens its two collections with.
inline constexpr HidOpenOptions kConfigOpenOptions{true, true, true, false};
inline constexpr HidOpenOptions kEventOpenOptions{true, false, true, false};

}  // namespace quillmar
