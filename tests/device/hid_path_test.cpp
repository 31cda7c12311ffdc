// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/hid_path.h"

#include <gtest/gtest.h>

namespace quillmar {
namespace {

struct PathCase {
    const char* path;
    std::uint16_t vendor;
    std::uint16_t product;
};

TEST(HidPath, ReadsIdentifiersInEitherCase) {
    const PathCase cases[] = {
        {"/dev/hidraw3#vid_320f&pid_505b&col_01", 0x320F, 0x505B},
        {"\\\\?\\HID#VID_0C45&PID_7903&MI_01&Col02#8&1", 0x0C45, 0x7903},
        {"x#Vid_0c45&Pid_7903", 0x0C45, 0x7903},
        {"vid_&pid_", 0, 0},                   // no digits
        {"/dev/hidraw0#vid_320f", 0x320F, 0},  // no product part: never selected
        {"no identifiers here", 0, 0},
        {"vid_12345678&pid_fffff", 0x5678, 0xFFFF},  // only the low 16 bits count
        {"vid_320fzz&pid_505b", 0x320F, 0x505B},     // the number ends at a non-hex character
        {"pid_1&vid_2&vid_3", 0x2, 0x1},             // the first occurrence counts
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(vendorIdOfPath(c.path), c.vendor) << c.path;
        EXPECT_EQ(productIdOfPath(c.path), c.product) << c.path;
    }
}

}  // namespace
}  // namespace quillmar
