// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Report descriptors that the HID fuzz targets start from when an input does not bring its own.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/hid/report_descriptors.h"

namespace quillmar::fuzz_hid {

inline std::vector<std::vector<std::uint8_t>> knownDescriptors() {
    return {test_descriptors::kBootKeyboard, test_descriptors::consumerAndVendor(),
            test_descriptors::kMouse, test_descriptors::kNarrowConsumer};
}

}  // namespace quillmar::fuzz_hid
